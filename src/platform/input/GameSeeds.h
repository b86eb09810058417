#pragma once

#include "platform/scene/Engine.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace qv {

class InputRecorder;

/// Gives each game of a run its own seed, so that a later game can be played again (and
/// checked by the leaderboard) without the games before it. The first game plays on the run's
/// seed from the run's start; a new game asked for before a scene load gets the next seed of a
/// sequence made from the run's seed (logged as "[game] new game in SCENE with seed N"), the
/// shared generator starts again from it as the new scene loads, and the recorder's game
/// script starts there. A chosen seed leaves the sequence where it was.
class GameSeeds final : public Subsystem {
public:
    GameSeeds(std::uint32_t runSeed, InputRecorder* recorder);

    /// The next scene load begins a new game in `scene`, on the sequence's next seed or, for a
    /// level chosen by its seed (the day's level, a run played again), on that one.
    void newGameAtNextLoad(const std::string& scene, std::optional<std::uint32_t> seed = std::nullopt) {
        pending_ = scene;
        chosen_ = seed;
    }
    std::uint32_t currentSeed() const { return current_; }

    void sceneUnloading() override;

private:
    std::mt19937 sequence_;
    InputRecorder* recorder_;
    std::uint32_t current_;
    std::string pending_;
    std::optional<std::uint32_t> chosen_;
};

}  // namespace qv
