#include "platform/audio/MixerAudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>

namespace qv {

namespace {

constexpr int kChannels = 16;
// About 23 ms at 44.1 kHz: short enough that a thud lands with its contact.
constexpr int kBufferFrames = 1024;

// SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Each open device gets its own generation, so chunks decoded for an earlier one are remade.
std::uint64_t nextGeneration() {
    static std::uint64_t generation = 0;
    // The first generation is 1, so a DecodedChunk still at its default 0 matches no device.
    return ++generation;
}

Mix_Chunk* decode(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return source ? Mix_LoadWAV_RW(source, 1) : nullptr;
}

// A clip decoded for one device, or being decoded for it on a worker thread.
struct DecodedChunk {
    std::future<Mix_Chunk*> pending;
    Mix_Chunk* chunk = nullptr;
    std::uint64_t generation = 0;
    Mix_Chunk* get() {
        if (pending.valid()) chunk = pending.get();
        return chunk;
    }
    ~DecodedChunk() {
        if (Mix_Chunk* made = get()) Mix_FreeChunk(made);
    }
};

void reportOnce(const AudioClip& clip, const char* what) {
    // Streaming and decoding share this flag, so a clip that fails at both is logged once.
    if (clip.failureReported()) return;
    clip.failureReported() = true;
    Log::error(std::string("[audio] cannot ") + what + " the sound " + clip.path() + ": " + Mix_GetError());
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(const char* driver) {
    // A hint set here wins over $SDL_AUDIODRIVER, so a headless run never reaches a sound card.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("[audio] cannot open the sound device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // postMix reads the output as signed 16-bit samples, so the format here and the cast there
    // must change together.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::error(std::string("[audio] cannot open the sound device (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::MixerAudioDevice() : generation_(nextGeneration()), channelSerials_(kChannels, 0) {
    // Both callbacks keep this raw pointer, so the device must stay at one address until the
    // destructor removes them.
    Mix_SetPostMix(&MixerAudioDevice::postMix, this);
    SDL_AddEventWatch(&MixerAudioDevice::watchEvents, this);
}

MixerAudioDevice::~MixerAudioDevice() {
    for (const std::weak_ptr<void>& entry : decoding_)
        if (std::shared_ptr<void> clip = entry.lock()) static_cast<DecodedChunk*>(clip.get())->get();
    SDL_DelEventWatch(&MixerAudioDevice::watchEvents, this);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    freeStream();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint64_t MixerAudioDevice::playStream(const AudioClip& clip, bool loop, float volume) {
    // The old stream ends even if the new clip turns out to be unplayable.
    freeStream();
    SDL_RWops* source = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
    // The 1 hands the source over to SDL_mixer, which closes it, also when loading fails.
    Mix_Music* music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!music) {
        reportOnce(clip, "stream");
        return 0;
    }
    music_ = music;
    musicBytes_ = clip.sharedBytes();
    Mix_VolumeMusic(mixerVolume(volume));
    // The count is -1 for endless looping and 1 for a single play.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        reportOnce(clip, "stream");
        freeStream();
        return 0;
    }
    // A stream started during a pause must wait as well; setPaused(false) then resumes it.
    if (paused_) Mix_PauseMusic();
    // Incrementing first makes the first serial 1, which leaves 0 free to mean no stream.
    return ++streamSerial_;
}

void MixerAudioDevice::setStreamVolume(std::uint64_t stream, float volume) {
    if (stream != 0 && stream == streamSerial_ && music_) Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudioDevice::stopStream(std::uint64_t stream) {
    if (stream != 0 && stream == streamSerial_) freeStream();
}

void MixerAudioDevice::freeStream() {
    if (!music_) return;
    // The order matters: the music reads from musicBytes_, so it is halted and freed before the
    // bytes are released.
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.reset();
}

void MixerAudioDevice::prepareVoice(const AudioClip& clip) {
    auto* decoded = static_cast<DecodedChunk*>(clip.decoded().get());
    if (decoded && decoded->generation == generation_) return;
    auto made = std::make_shared<DecodedChunk>();
    made->generation = generation_;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build has one thread: the clip is decoded now, while its scene loads.
    made->chunk = decode(clip.bytes());
#else
    // The worker holds the bytes, so a clip dropped meanwhile leaves it nothing freed to read.
    made->pending = std::async(std::launch::async, [bytes = clip.sharedBytes()] { return decode(*bytes); });
    std::erase_if(decoding_, [](const std::weak_ptr<void>& entry) { return entry.expired(); });
    decoding_.push_back(made);
#endif
    clip.decoded() = made;
}

Mix_Chunk* MixerAudioDevice::chunkFor(const AudioClip& clip) {
    auto* decoded = static_cast<DecodedChunk*>(clip.decoded().get());
    if (!decoded || decoded->generation != generation_) {
        auto made = std::make_shared<DecodedChunk>();
        made->generation = generation_;
        made->chunk = decode(clip.bytes());
        ++decodesOnPlay_;
        clip.decoded() = made;
        decoded = made.get();
    }
    Mix_Chunk* chunk = decoded->get();
    if (!chunk) reportOnce(clip, "decode");
    return chunk;
}

VoiceId MixerAudioDevice::playVoice(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return {};
    // Channel -1 asks for any free one, and 0 means no repeats.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    // Every channel busy: this sound is dropped, as a phone's mixer would.
    if (channel < 0 || channel >= kChannels) return {};
    // A channel keeps its volume between sounds, so it is set for each new voice.
    Mix_Volume(channel, mixerVolume(volume));
    if (paused_) Mix_Pause(channel);
    // This ends the previous voice's claim: once channel 3 holds serial 9, an id of {3, 7} no
    // longer matches.
    channelSerials_[channel] = ++voiceSerial_;
    return {channel, voiceSerial_};
}

bool MixerAudioDevice::owns(VoiceId voice) const {
    return voice.channel >= 0 && voice.channel < kChannels && channelSerials_[voice.channel] == voice.serial;
}

void MixerAudioDevice::setVoiceVolume(VoiceId voice, float volume) {
    if (owns(voice)) Mix_Volume(voice.channel, mixerVolume(volume));
}

void MixerAudioDevice::stopVoice(VoiceId voice) {
    if (owns(voice)) Mix_HaltChannel(voice.channel);
}

// The serial stays on the channel after the sound ends, so owning it is not enough and the mixer
// is asked too.
bool MixerAudioDevice::voiceSounding(VoiceId voice) const { return owns(voice) && Mix_Playing(voice.channel); }

void MixerAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// Runs where SDL queues the event (the main thread's event pump), before the game sees it.
int MixerAudioDevice::watchEvents(void* self, SDL_Event* event) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    switch (event->type) {
    case SDL_WINDOWEVENT:
        switch (event->window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: device->minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: device->minimised_ = false; break;
        default: return 1;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: device->background_ = true; break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: device->background_ = false; break;
    default: return 1;
    }
    // Either reason alone keeps the sound paused: a window restored while the app is still in the
    // background stays silent until the foreground event.
    device->setPaused(device->minimised_ || device->background_);
    return 1;
}

// On the audio thread: only an atomic is touched.
void MixerAudioDevice::postMix(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = 0;
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    int seen = device->peak_.load();
    // takeMixedPeak may reset the value in between. A failed exchange reloads seen, and the loop
    // tries again only while this block's peak is still higher.
    while (peak > seen && !device->peak_.compare_exchange_weak(seen, peak)) {
    }
}

}  // namespace qv
