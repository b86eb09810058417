#include "platform/input/GameSeeds.h"

#include "platform/input/InputRecorder.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace qv {

GameSeeds::GameSeeds(std::uint32_t runSeed, InputRecorder* recorder)
    : sequence_(runSeed), recorder_(recorder), current_(runSeed) {}

void GameSeeds::sceneUnloading() {
    if (pending_.empty()) return;
    // Before the new scene's objects wake: they draw the level from the new seed, as a replay
    // that starts in that scene with that seed does.
    current_ = chosen_ ? *chosen_ : static_cast<std::uint32_t>(sequence_());
    Random::seed(current_);
    Log::info("[game] new game in " + pending_ + " with seed " + std::to_string(current_));
    // The load ends the frame in progress: the game's first frame is the next one, and it
    // steps the physics, on a clock from zero, as a replay's first frame does. Game code reads
    // the clock as a float, so a game begun minutes into a session would round its waits
    // otherwise than its replay and drift from it.
    Time::setFixedAccumulated(0.0);
    Time::restartGameClock();
    if (recorder_) recorder_->beginGame(Time::frameCount(), current_, pending_);
    pending_.clear();
    chosen_.reset();
}

}  // namespace qv
