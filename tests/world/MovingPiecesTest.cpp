#include "flow/GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"
#include "world/MoveableObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The game's own moving pieces, met by the game's own jelly at its spawn: each piece is set
// down where the jelly falls.
class MovingPiecesTest : public ::testing::Test, public HeadlessGame {
protected:
    MovingPiecesTest() : HeadlessGame(realContent()) {
        start("Game");
        runtime.run(1);
    }
    qv::GameObject* place(const char* piece, qv::Vec3 at) {
        const qv::GameObject* original = qv::Resources::loadTemplate(piece);
        return original ? qv::instantiate(*original, at, 0.f, nullptr) : nullptr;
    }
    qv::Vec3 jellyAt() { return GameManager::Instance()->player()->transform().position(); }

    qv::Log::Capture log;
};

TEST_F(MovingPiecesTest, TheFerrysPlatformCarriesTheJellyThatLandsOnIt) {
    // The platform starts under the spawn at x 0 and travels 2.8 to the right.
    qv::GameObject* ferry = place("level/Ferry", {1.4f, 3.f, 1.f});
    ASSERT_NE(ferry, nullptr);
    runtime.run(60);
    const qv::Vec3 landed = jellyAt();
    ASSERT_GT(landed.y, 3.f) << "the jelly stands on the platform, not on the start ground";
    runtime.run(150);
    EXPECT_GT(jellyAt().x, landed.x + 1.f) << "it rode the platform";
    EXPECT_GT(jellyAt().y, 3.f);
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::PLAY);
}

TEST_F(MovingPiecesTest, TheSpinningBarKillsTheJellyItSweeps) {
    // The bar turns about (0, 3.3) in its piece; set down so the spawn falls through its sweep.
    place("level/Spinner", {0.f, 1.f, 1.f});
    runtime.run(240);
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::GAMEOVER);
}

TEST_F(MovingPiecesTest, TheCrushersBlockStopsForGoodOnceTheJellyLandsOnIt) {
    qv::GameObject* crusher = place("level/Crusher", {-0.5f, -3.f, 1.f});
    ASSERT_NE(crusher, nullptr);
    MoveableObject* lift = crusher->getComponentInChildren<MoveableObject>();
    ASSERT_NE(lift, nullptr);
    runtime.run(240);
    EXPECT_EQ(lift->MoveState, MoveableObject::MoveStates::STOP);
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::PLAY);
}

}  // namespace
