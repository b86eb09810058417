#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"

#include <vector>

namespace qv {

/// An audio player on a scene object: its own clip, played from the start (streamed, looping
/// or not), and one-shots laid over it that overlap whatever plays. The player keeps what it
/// plays and at what volume itself, in engine time, so it answers the same with or without a
/// sound device; the device (if one opened) only makes it heard.
class AudioSource final : public Component {
    QV_COMPONENT(AudioSource)
public:
    /// A one-shot that is still sounding: its clip and the scale it was asked for.
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.f;
        float startedAt = 0.f;  // engine seconds, unscaled
        VoiceId voice;
    };

    AssetRef<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onDisable() override;

    /// 0..1; anything outside (or not a number) is held to the range.
    float volume() const { return volume_; }
    void setVolume(float volume);
    void setClip(std::shared_ptr<AudioClip> c) { clip = AssetRef<AudioClip>(std::move(c)); }

    /// Plays the clip from its start, replacing what the player itself played.
    void play();
    void stop();
    /// The player's own clip is playing (one-shots aside).
    bool isPlaying() const;
    /// Plays a clip once at volume × scale on top of what plays; a scale above 1 is full volume.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    /// The one-shots still sounding, oldest first.
    const std::vector<OneShot>& oneShots() const;
    /// The volume a one-shot of that scale sounds at now.
    float oneShotVolume(float volumeScale) const;

private:
    void dropFinishedShots() const;
    static AudioDevice* device();
    // Run-time state is not part of a copy: a clone starts silent.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
        bool playing = false;
        float startedAt = 0.f;
        std::uint64_t stream = 0;
        std::vector<OneShot> oneShots;
    };
    void stopOneShots();

    float volume_ = 1.f;
    mutable Playback playback_;
};

}  // namespace qv
