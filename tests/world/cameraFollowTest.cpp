#include "world/cameraFollow.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"
#include "support/StepCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class cameraFollowTest : public EngineFixture {
protected:
    cameraFollowTest() {
        counter = qv::GameObject::create("Counter")->addComponent<StepCounter>();
        qv::GameObject* cam = qv::GameObject::create("Main Camera");
        follow = cam->addComponent<cameraFollow>();
        // 0.1 of the gap per 0.02 s step.
        follow->speed = 5.f;
    }
    qv::GameObject* spawnPlayer(qv::Vec3 at) {
        qv::GameObject* p = qv::GameObject::create("Jelly");
        p->setTag("Player");
        p->transform().setPosition(at);
        return p;
    }
    /// Runs frames until n more physics steps have run.
    void physicsSteps(int n) {
        // Needs running time: at time scale 0 no step would come and the loop would never end, so
        // the paused test steps frames directly.
        int target = counter->steps + n;
        while (counter->steps < target) step(1);
    }
    StepCounter* counter;
    cameraFollow* follow;
};

// Each step leaves 0.9 of the gap, so after k steps it is 10 × 0.9^k. It is about 0.108 after 43
// steps and 0.097 after 44, where the follower goes to rest. The limit of 100 stops a follower
// that never does.
TEST_F(cameraFollowTest, EasesNinetyPercentOfTheGapPerStepThenRests) {
    spawnPlayer({10.f, 0.f, 0.f});
    qv::Vec3 goal{10.f, 0.f, 0.f};
    float gap = 10.f;
    int steps = 0;
    while (follow->State == cameraFollow::States::MOVE) {
        physicsSteps(1);
        ++steps;
        gap *= 0.9f;
        ASSERT_NEAR(qv::Vec3::distance(goal, follow->steppedPosition()), gap, 1e-3f) << "step " << steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_LT(qv::Vec3::distance(goal, follow->steppedPosition()), 0.1f);
    EXPECT_GE(gap / 0.9f, 0.1f);  // it stopped at the first step below 0.1, not later
    // Once at rest it must stay on exactly the same spot, with the small remaining gap left open.
    qv::Vec3 rest = follow->steppedPosition();
    physicsSteps(5);
    EXPECT_EQ(follow->steppedPosition(), rest);
}

TEST_F(cameraFollowTest, IsDrawnBetweenItsLastTwoSteppedPlacesByTheFramesShareOfAStep) {
    spawnPlayer({10.f, 0.f, 0.f});
    engine().frame(0.02f);
    const qv::Vec3 before = follow->steppedPosition();
    engine().frame(0.015f);  // three quarters of a step: nothing stepped yet
    EXPECT_EQ(follow->steppedPosition(), before);
    // The two frames add up to 0.03 s: one step of 0.02 and 0.01 left over, a share of 0.5.
    // Between stepped places 1 and 1.9 that is drawn at 1.45.
    engine().frame(0.015f);  // one step, and half of the next one
    const qv::Vec3 after = follow->steppedPosition();
    ASSERT_GT(after.x, before.x);
    EXPECT_NEAR(follow->transform().position().x, before.x + 0.5f * (after.x - before.x), 1e-4f);
    // A move by code stands.
    follow->transform().setPosition({-3.f, 0.f, 0.f});
    engine().frame(0.01f);
    EXPECT_EQ(follow->transform().position(), (qv::Vec3{-3.f, 0.f, 0.f}));
}

// With y locked only the gap of 4 in x is left, since z already matches the offset. It falls below
// 0.1 after about 36 steps, well within the 60. If y counted, the gap of 52 would never close and
// the follower would never rest.
TEST_F(cameraFollowTest, ALockedAxisKeepsItsCoordinateAndDoesNotCount) {
    follow->lockY = true;
    follow->offset = {0.f, 3.f, -10.f};
    follow->transform().setPosition({0.f, 1.f, -10.f});
    spawnPlayer({4.f, 50.f, 0.f});
    physicsSteps(60);
    EXPECT_EQ(follow->State, cameraFollow::States::IDLE);
    EXPECT_EQ(follow->transform().position().y, 1.f);
    EXPECT_NEAR(follow->transform().position().x, 4.f, 0.1f);
}

// Having no player is not an error: the follower stays in MOVE without moving, ready for one to
// appear.
TEST_F(cameraFollowTest, WithoutAPlayerItWaitsAndALandingWakesItOnTheNextStep) {
    physicsSteps(3);
    EXPECT_EQ(follow->State, cameraFollow::States::MOVE);
    EXPECT_EQ(follow->transform().position(), qv::Vec3());

    qv::GameObject* player = spawnPlayer({1.f, 0.f, 0.f});
    // A gap of 1 falls below 0.1 after 22 steps, so 80 leave plenty of room.
    physicsSteps(80);
    ASSERT_EQ(follow->State, cameraFollow::States::IDLE);
    player->transform().setPosition({20.f, 0.f, 0.f});
    qv::Vec3 before = follow->transform().position();
    physicsSteps(3);
    EXPECT_EQ(follow->transform().position(), before);  // resting: the jelly may go where it likes

    follow->State = cameraFollow::States::MOVE;  // what a landing does
    physicsSteps(1);
    EXPECT_GT(follow->transform().position().x, before.x);
}

// A close view: 4 units above and below its centre, the jelly kept 1 unit inside the edges.
TEST_F(cameraFollowTest, AClosedViewRisesWithAHighThrowAndComesBackDownAfterTheLanding) {
    qv::Camera* camera = follow->gameObject().addComponent<qv::Camera>();
    camera->orthographicSize = 4.f;
    follow->lockY = true;
    follow->lockZ = true;
    follow->offset = {0.f, 0.f, -10.f};
    follow->transform().setPosition({0.f, 1.f, -10.f});
    follow->keepInFlight(1.f, 1.f);
    qv::GameObject* player = spawnPlayer({0.f, 0.f, 0.f});
    physicsSteps(40);
    ASSERT_EQ(follow->State, cameraFollow::States::IDLE);
    ASSERT_FLOAT_EQ(follow->steppedPosition().y, 1.f);

    // Up to 20 and back down to the ground, half a unit a step, the follower resting throughout.
    float highest = 1.f;
    for (int s = 1; s <= 80; ++s) {
        const float y = s <= 40 ? 0.5f * s : 0.5f * (80 - s);
        player->transform().setPosition({0.f, y, 0.f});
        physicsSteps(1);
        const float cameraY = follow->steppedPosition().y;
        ASSERT_LE(y, cameraY + 3.f + 1e-4f) << "above the view's inner edge on step " << s;
        if (cameraY > 1.f) {
            ASSERT_GE(y, cameraY - 3.f - 1e-4f) << "below the lifted view's inner edge on step " << s;
        }
        highest = std::max(highest, cameraY);
    }
    EXPECT_NEAR(highest, 17.f, 1e-4f);
    EXPECT_GT(follow->steppedPosition().y, 1.f);

    // The landing brings it back to its rest height, not to where the flight left it.
    follow->State = cameraFollow::States::MOVE;
    physicsSteps(80);
    EXPECT_EQ(follow->State, cameraFollow::States::IDLE);
    EXPECT_NEAR(follow->steppedPosition().y, 1.f, 0.1f);

    // Landed high up, the jelly keeps the camera up as far as it needs, and a jelly
    // falling into a pit is not chased below the rest height.
    player->transform().setPosition({0.f, 20.f, 0.f});
    physicsSteps(5);
    player->transform().setPosition({0.f, 12.f, 0.f});
    follow->State = cameraFollow::States::MOVE;
    physicsSteps(80);
    EXPECT_EQ(follow->State, cameraFollow::States::IDLE);
    EXPECT_NEAR(follow->steppedPosition().y, 9.f, 0.1f);
    player->transform().setPosition({0.f, -30.f, 0.f});
    physicsSteps(5);
    EXPECT_FLOAT_EQ(follow->steppedPosition().y, 1.f);
}

// Each step covers 0 of the gap, so it stays at 5, never below the 0.1 needed to rest.
TEST_F(cameraFollowTest, AtSpeedZeroItNeverMovesNorRests) {
    follow->speed = 0.f;
    spawnPlayer({5.f, 0.f, 0.f});
    physicsSteps(20);
    EXPECT_EQ(follow->transform().position(), qv::Vec3());
    EXPECT_EQ(follow->State, cameraFollow::States::MOVE);
}

TEST_F(cameraFollowTest, PausedTimeRunsNoSteps) {
    spawnPlayer({10.f, 0.f, 0.f});
    qv::Time::setTimeScale(0.f);
    step(30);
    EXPECT_EQ(follow->transform().position(), qv::Vec3());
}

TEST_F(cameraFollowTest, ASceneWithoutOneGetsANewObjectAndALogLine) {
    // The fixture's follower belongs to the scene left behind, so the first access finds none and
    // has to make one.
    qv::SceneManager::loadEmpty("Other");
    cameraFollow* made = cameraFollow::Instance();
    EXPECT_EQ(made->gameObject().name(), "cameraFollow");
    EXPECT_EQ(log().count(" cameraFollow doesn't exist"), 1);
    EXPECT_EQ(cameraFollow::Instance(), made);
}

}  // namespace
