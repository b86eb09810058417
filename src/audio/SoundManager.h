#pragma once

#include "audio/AudioManager.h"
#include "core/SceneSingleton.h"

#include <memory>

/// The effects channel: one-shot clips that overlap, level and mute under the "Sound" keys.
class SoundManager final : public SceneSingleton<SoundManager, AudioManager> {
    QV_COMPONENT(SoundManager)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "SoundManager"};

    void awake() override;
    /// Logs the clip's name, then plays it once over whatever sounds, at the channel's volume
    /// times volumeScale (passed on as given; the player holds it to full volume).
    void playSound(const std::shared_ptr<qv::AudioClip>& audioClip, float volumeScale);
};
