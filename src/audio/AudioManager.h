#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

#include <string>

/// What the music and effects channels share: a level kept in the stored settings that can be
/// set or faded towards a target, and a mute switch, also stored, that fades the channel out or
/// in over frames instead of cutting it. The player hears
/// maxVolume × (volume × (1 − mutePct)).
class AudioManager : public qv::Component {
public:
    std::string key;
    /// Each step of a fade or of a mute moves by this × 0.02.
    float volumeChangeSpeed = 2.f;
    float maxVolume = 1.f;

    void visitFields(qv::FieldVisitor& v) override;

    float volume() const { return _volume; }
    /// Stores and applies a changed level.
    void volume(float value);
    int isMute() const { return _isMute; }
    /// Stores a changed switch and fades out (1) or in (anything else).
    void isMute(int value);
    void Mute(bool On) { isMute(On ? 1 : 0); }
    void UpdateVolume();
    /// Fades the level towards the target, replacing any fade under way.
    void FadeVolume(float FadeToValue);

    float mutePercent() const { return mutePct; }
    float fadeTarget() const { return FTV; }
    qv::AudioSource* player() const { return audioSource.get(); }

protected:
    /// The creation steps the channels share, run once `key` is set.
    void audioManagerAwake();

    qv::Handle<qv::AudioSource> audioSource;
    float FTV = 0.f;
    float _volume = 0.f;
    float mutePct = 0.f;
    int _isMute = 0;

private:
    qv::Routine MuteOn();
    qv::Routine MuteOff();
    qv::Routine _FadeVolume();
    float stepSize() const { return volumeChangeSpeed * 0.02f; }
};
