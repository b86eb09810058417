#pragma once

#include "audio/AudioManager.h"
#include "audio/ToggleTint.h"

/// Mutes the music or the effects channel while its toggle is off.
class AudioToggle final : public ToggleTint {
    QV_COMPONENT(AudioToggle)
public:
    enum class AudioTypes : int { Music, Sound };
    AudioTypes AudioType = AudioTypes::Music;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void OnValueChanged(bool isclick) override;

private:
    qv::Handle<AudioManager> audioManager;
};
