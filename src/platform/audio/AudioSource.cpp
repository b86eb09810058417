#include "platform/audio/AudioSource.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// NaN needs its own test, since std::clamp would hand it back unchanged.
float unit(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), playOnAwake(other.playOnAwake), volume_(other.volume_) {}

void AudioSource::visitFields(FieldVisitor& v) {
    field(v, "clip", clip);
    field(v, "volume", volume_);
    field(v, "loop", loop);
    field(v, "playOnAwake", playOnAwake);
    // The visitor can write the field directly, past setVolume, so the range is restored here.
    volume_ = unit(volume_);
}

void AudioSource::awake() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    stopOneShots();
}

AudioDevice* AudioSource::device() {
    return Engine::find<AudioDevice>();
}

void AudioSource::setVolume(float volume) {
    volume_ = unit(volume);
    AudioDevice* out = device();
    if (!out) return;
    out->setStreamVolume(playback_.stream, volume_);
    // One-shots follow the player's volume too: each keeps its own scale, and the product is
    // worked out again.
    for (const OneShot& shot : oneShots()) out->setVoiceVolume(shot.voice, oneShotVolume(shot.volumeScale));
}

void AudioSource::play() {
    stop();
    if (!clip) return;
    // Set before the device is asked, so a missing device or a failed start does not change what
    // isPlaying answers.
    playback_.playing = true;
    playback_.startedAt = Time::unscaledTime();
    if (AudioDevice* out = device()) playback_.stream = out->playStream(*clip.get(), loop, volume_);
}

void AudioSource::stop() {
    if (AudioDevice* out = device()) out->stopStream(playback_.stream);
    playback_.stream = 0;
    playback_.playing = false;
}

bool AudioSource::isPlaying() const {
    if (!playback_.playing || !clip) return false;
    // A 2-second clip started at 10 stops counting as playing at 12; a looping one plays until
    // stop.
    return loop || Time::unscaledTime() - playback_.startedAt < clip->length();
}

float AudioSource::oneShotVolume(float volumeScale) const { return volume_ * unit(volumeScale); }

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Finished shots go first, so a source that plays many keeps a short list.
    dropFinishedShots();
    // The scale is stored as given and limited on use: volume 0.5 with scale 2 sounds at 0.5.
    OneShot shot{oneShot, volumeScale, Time::unscaledTime(), {}};
    if (AudioDevice* out = device()) shot.voice = out->playVoice(*oneShot, oneShotVolume(volumeScale));
    playback_.oneShots.push_back(std::move(shot));
}

void AudioSource::dropFinishedShots() const {
    float now = Time::unscaledTime();
    std::erase_if(playback_.oneShots, [now](const OneShot& s) { return now - s.startedAt >= s.clip->length(); });
}

const std::vector<AudioSource::OneShot>& AudioSource::oneShots() const {
    dropFinishedShots();
    return playback_.oneShots;
}

void AudioSource::stopOneShots() {
    if (AudioDevice* out = device())
        for (const OneShot& shot : playback_.oneShots) out->stopVoice(shot.voice);
    playback_.oneShots.clear();
}

}  // namespace qv
