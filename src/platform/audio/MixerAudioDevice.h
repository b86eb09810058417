#pragma once

#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <memory>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;
union SDL_Event;

namespace qv {

/// The sound card through SDL_mixer: music streams from the clip's encoded bytes, one-shots
/// are decoded once and mixed on 16 channels. It pauses itself while the window is minimised
/// or hidden and while the app is in the background, and resumes where it was.
class MixerAudioDevice final : public AudioDevice {
public:
    /// Opens the output through SDL's named audio driver ("dummy" mixes without a sound card;
    /// null: SDL's choice, or $SDL_AUDIODRIVER). Null, logged once, when no device opens:
    /// the game then runs silent.
    static std::unique_ptr<MixerAudioDevice> open(const char* driver);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    std::uint64_t playStream(const AudioClip& clip, bool loop, float volume) override;
    void setStreamVolume(std::uint64_t stream, float volume) override;
    void stopStream(std::uint64_t stream) override;
    VoiceId playVoice(const AudioClip& clip, float volume) override;
    /// Decodes on a worker thread; a play before it is done waits for it.
    void prepareVoice(const AudioClip& clip) override;
    void setVoiceVolume(VoiceId voice, float volume) override;
    void stopVoice(VoiceId voice) override;
    void setPaused(bool paused) override;
    bool paused() const override { return paused_; }

    /// The loudest sample (0..32767) mixed to the output since the last call; resets it.
    int takeMixedPeak() { return peak_.exchange(0); }
    /// True while the voice is still sounding on the mixer.
    bool voiceSounding(VoiceId voice) const;
    /// Test use: how many clips the main thread had to decode itself when they were played.
    int decodesOnPlay() const { return decodesOnPlay_; }

private:
    MixerAudioDevice();
    static int watchEvents(void* self, SDL_Event* event);
    static void postMix(void* self, std::uint8_t* stream, int bytes);
    bool owns(VoiceId voice) const;
    /// The clip decoded for the mixer, or null (logged once per clip).
    Mix_Chunk* chunkFor(const AudioClip& clip);
    void freeStream();

    std::uint64_t generation_;
    std::uint64_t streamSerial_ = 0;
    std::uint64_t voiceSerial_ = 0;
    _Mix_Music* music_ = nullptr;
    // Music streams from these bytes while it plays, so the device keeps them alive.
    std::shared_ptr<const std::vector<std::uint8_t>> musicBytes_;
    std::vector<std::uint64_t> channelSerials_;
    bool paused_ = false;
    bool minimised_ = false;
    bool background_ = false;
    std::atomic<int> peak_{0};
    int decodesOnPlay_ = 0;
    // Clips being decoded on worker threads for this device: it waits for them before it
    // closes, since a decode still inside the mixer while the device goes waits for ever.
    std::vector<std::weak_ptr<void>> decoding_;
};

}  // namespace qv
