#pragma once

#include <cstdint>

namespace qv {

class AudioClip;

/// A voice started on a device: the mixing channel and the start it belongs to, so a channel
/// reused for a later sound no longer answers for this one.
struct VoiceId {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

/// The sound output the audio players drive. One music stream at a time (decoded while it
/// plays) and any number of overlapping voices (clips decoded once, then mixed). Volumes are
/// 0..1 and already limited by the caller. The players keep their own state, so a run without
/// a device (none could open) behaves the same, only silent.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Starts the clip from its beginning on the stream, replacing whatever streamed before.
    /// Returns the stream's serial, 0 when the clip cannot be played (logged once per clip).
    virtual std::uint64_t playStream(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void setStreamVolume(std::uint64_t stream, float volume) = 0;
    virtual void stopStream(std::uint64_t stream) = 0;

    /// Plays the clip once on a free voice; an empty id when it cannot (logged once per clip).
    virtual VoiceId playVoice(const AudioClip& clip, float volume) = 0;
    /// Starts decoding the clip for playVoice now, away from the frame that first plays it.
    virtual void prepareVoice(const AudioClip&) {}
    virtual void setVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void stopVoice(VoiceId voice) = 0;

    /// While paused (the window minimised, the app in the background) nothing sounds, and
    /// everything resumes where it was.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
};

}  // namespace qv
