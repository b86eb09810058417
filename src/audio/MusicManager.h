#pragma once

#include "audio/AudioManager.h"
#include "core/SceneSingleton.h"

#include <memory>

/// The music channel: one looping track at a time, level and mute under the "Music" keys.
class MusicManager final : public SceneSingleton<MusicManager, AudioManager> {
    QV_COMPONENT(MusicManager)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "MusicManager"};

    void awake() override;
    /// Plays the track from its start on the channel's player.
    void newTrack(const std::shared_ptr<qv::AudioClip>& Track);
};
