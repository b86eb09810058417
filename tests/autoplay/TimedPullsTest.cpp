// The autoplayer through levels made of nothing but one piece, again and again. Of a moving
// hazard: it must time its pulls against what it watches move, or sooner or later the hazard
// takes the jelly. Of the sticky wall with spikes behind it, taller than any pull from the
// ground that fits on a desktop's screen can clear: it must hop and pull again in the air (or
// climb), or it never gets past the first one.

#include "autoplay/Autoplayer.h"
#include "flow/GameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/ShortLevelGame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr int kPasses = 2;
constexpr int kMaxFrames = 16000;

// Levels of one piece are the same whatever the seed: a longer level puts the pieces, and so
// the moments the jelly meets them, elsewhere.
struct Course {
    const char* piece;
    int pieces;
};

void PrintTo(const Course& course, std::ostream* out) { *out << course.pieces << " slots of " << course.piece; }

class OnePieceLevels : public ::testing::TestWithParam<Course> {
protected:
    OnePieceLevels() {
        headless.backends.input->addSource(&player);
        headless.start("Main");
    }

    /// Plays until the portal has been passed kPasses times, failing at a game over.
    void passTwoLevelsAlive() {
        float carried = 0.f;
        int passes = 0;
        for (int frame = 0; frame < kMaxFrames && passes < kPasses; ++frame) {
            headless.runtime.run(1);
            GameManager* game = qv::SceneManager::activeSceneName() == "Game" ? qv::findObjectOfType<GameManager>() : nullptr;
            qv::GameObject* jelly = game ? game->player() : nullptr;
            if (!jelly) continue;
            ASSERT_NE(game->State, GameManager::States::GAMEOVER)
                << "the " << GetParam().piece << " took the jelly at x " << jelly->transform().position().x << " after "
                << passes << " passes, frame " << frame;
            if (game->distanceStorage != carried) {
                carried = game->distanceStorage;
                ++passes;
            }
        }
        EXPECT_EQ(passes, kPasses) << "too few portal passes in " << kMaxFrames << " frames";
        EXPECT_FALSE(log.contains("[autoplay] stuck")) << "the autoplayer gave a game up";
    }

    qv::Log::Capture log;
    ShortLevelGame headless{HeadlessGame::options(1), GetParam().pieces, {GetParam().piece}};
    Autoplayer player;
};

std::string courseName(const ::testing::TestParamInfo<Course>& info) {
    return std::string(info.param.piece) + std::to_string(info.param.pieces);
}

class TimedPulls : public OnePieceLevels {};
TEST_P(TimedPulls, PassesEveryMovingHazardOfTwoLevelsAlive) { passTwoLevelsAlive(); }

class TallWalls : public OnePieceLevels {};
TEST_P(TallWalls, GetsOverEveryStickyWallOfTwoLevels) { passTwoLevelsAlive(); }

INSTANTIATE_TEST_SUITE_P(Pieces, TimedPulls,
                         ::testing::Values(Course{"Crusher", 4}, Course{"Crusher", 7}, Course{"Spinner", 4}, Course{"Spinner", 7}),
                         courseName);
INSTANTIATE_TEST_SUITE_P(Pieces, TallWalls, ::testing::Values(Course{"WallClimb", 2}, Course{"WallClimb", 5}),
                         courseName);

}  // namespace
