#include "audio/AudioManager.h"

#include "core/SettingsKeys.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <cmath>

namespace {
// The band around a fade's target inside which the fade ends on the target.
constexpr float kFadeBand = 0.04f;

// An edited or damaged settings file can hold any number; a level outside 0..1 reads as absent.
float storedLevel(const SettingKey<float>& key) {
    float level = readSetting(key);
    return std::isfinite(level) && level >= 0.f && level <= 1.f ? level : key.whenAbsent;
}
}  // namespace

void AudioManager::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "volumeChangeSpeed", volumeChangeSpeed);
    qv::field(v, "maxVolume", maxVolume);
}

void AudioManager::audioManagerAwake() {
    audioSource = gameObject().getComponent<qv::AudioSource>();
    if (!audioSource) audioSource = gameObject().addComponent<qv::AudioSource>();
    volume(storedLevel(SettingsKeys::volume(key)));
    isMute(readSetting(SettingsKeys::isMute(key)));
    mutePct = _isMute == 1 ? 1.f : 0.f;
    UpdateVolume();
}

void AudioManager::volume(float value) {
    if (value == _volume) return;
    _volume = value;
    writeSetting(SettingsKeys::volume(key), _volume);
    UpdateVolume();
}

void AudioManager::isMute(int value) {
    if (value == _isMute) return;
    _isMute = value;
    writeSetting(SettingsKeys::isMute(key), _isMute);
    if (_isMute == 1) {
        stopRoutine("MuteOff");
        startRoutine("MuteOn", MuteOn());
    } else {
        stopRoutine("MuteOn");
        startRoutine("MuteOff", MuteOff());
    }
    qv::Log::info(key + "_isMute: " + std::to_string(_isMute));
}

void AudioManager::UpdateVolume() {
    if (qv::AudioSource* source = audioSource.get()) source->setVolume(maxVolume * (_volume * (1.f - mutePct)));
}

void AudioManager::FadeVolume(float FadeToValue) {
    FTV = FadeToValue;
    stopRoutine("_FadeVolume");
    startRoutine("_FadeVolume", _FadeVolume());
}

qv::Routine AudioManager::MuteOn() {
    while (mutePct < 1.f) {
        mutePct += stepSize();
        UpdateVolume();
        co_await qv::NextFrame{};
    }
    mutePct = 1.f;
    UpdateVolume();
}

qv::Routine AudioManager::MuteOff() {
    while (mutePct > 0.f) {
        mutePct -= stepSize();
        UpdateVolume();
        co_await qv::NextFrame{};
    }
    mutePct = 0.f;
    UpdateVolume();
}

// A step that would cross the target ends the fade on it: a speed above 4 makes steps wider
// than the band, and the level would otherwise swing around the target for ever.
qv::Routine AudioManager::_FadeVolume() {
    for (;;) {
        float v = volume();
        float f = FTV;
        if (!(v < f - kFadeBand || v > f + kFadeBand)) break;
        float next = v > f ? v - stepSize() : v + stepSize();
        if ((v > f && next < f) || (v < f && next > f)) break;
        volume(next);
        co_await qv::NextFrame{};
    }
    volume(FTV);
}
