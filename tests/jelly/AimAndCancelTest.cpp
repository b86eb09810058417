/*
 * Drives the pull of the player's jelly with simulated touches and checks the aim preview and the
 * cancelling of a pull. A test builds a floor and a resting player, presses on the body, drags
 * away and lets go, running engine steps in between so the preview and the physics can react. The
 * settings are written through writeSetting and decide how much preview is shown and whether a
 * release on the jelly cancels.
 */
#include "core/SettingsKeys.h"
#include "jelly/AimPreview.h"
#include "jelly/PlayerPrefabFixture.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class AimAndCancelTest : public PlayerPrefabFixture {
protected:
    // The floor is 1 high and centred at -0.5, so its top is at y = 0. The player starts just
    // above it and has 90 steps to settle; a pull begun earlier would start from a moving body.
    qv::GameObject* restingPlayer() {
        makeBlock("Floor", "Ground", {0.f, -0.5f}, {400.f, 1.f});
        qv::GameObject* player = spawn({0.f, 0.6f, 0.f});
        step(90);
        return player;
    }
    // Phase 0 presses, 1 drags and 2 releases. The puller works in screen positions, so the world
    // point is converted first.
    static void touch(JellyObjectPuller& puller, qv::Vec2 world, int phase) {
        const qv::Vec2 s = screenOf(world);
        puller.processTouch({s.x, s.y, 0.f}, phase);
    }
};

TEST_F(AimAndCancelTest, ThePreviewFollowsTheRealFlightWithinAJellyRadiusAndEndsWhereItLands) {
    for (float degrees : {30.f, 55.f, 80.f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
        writeSetting(SettingsKeys::aimPreview, 2);
        qv::GameObject* player = restingPlayer();
        ASSERT_NE(player, nullptr);
        auto& puller = *player->getComponent<JellyObjectPuller>();
        auto& centre = *player->getComponent<qv::Rigidbody2D>();
        auto& preview = *player->getComponent<AimPreview>();
        const qv::Vec2 from = centre.position();
        const qv::Vec2 dir{std::cos(degrees * qv::mathf::kDegToRad), std::sin(degrees * qv::mathf::kDegToRad)};
        touch(puller, from, 0);
        // The pull goes against the wanted direction: dragging 4 units to the lower left launches
        // to the upper right.
        touch(puller, from - dir * 4.f, 1);
        step(1);
        // The path is copied while the pull is still held, because the release ends the aiming.
        const std::vector<qv::Vec3> predicted = preview.path();
        ASSERT_GT(predicted.size(), 10u);
        touch(puller, from - dir * 4.f, 2);
        auto& contacts = *player->getComponent<JellyObjectCollision_Custom>();
        // Starts with the resting position so that index i means the same step here and in the
        // prediction. Entries 1 to 50 are compared, which at 0.02 s a frame is one second.
        std::vector<qv::Vec2> real{from};
        bool left = false;
        for (int s = 0; s < 200; ++s) {
            engine().frame(0.02f);
            real.push_back(centre.position());
            // Remembers that the jelly has left the ground. Without it the contact still present
            // just after the release would end the loop as a landing.
            left = left || !contacts.isOnGround();
            if (left && contacts.isOnGround()) break;
        }
        // Step for step over the first second (the release's own step included).
        for (size_t i = 1; i < std::min<size_t>({predicted.size(), real.size(), 51}); ++i)
            EXPECT_LT(qv::Vec2::distance(predicted[i].xy(), real[i]), 0.5f) << "step " << i;
        // Guards against a flight that ended almost at once, for which the comparison would prove
        // little.
        ASSERT_GT(real.size(), 40u);
        EXPECT_LT(qv::Vec2::distance(predicted.back().xy(), real.back()), 1.f)
            << "predicted landing " << predicted.back().x << " real " << real.back().x;
        // Clears the floor and the player but keeps the camera, so the next round can build its
        // own pair.
        for (qv::GameObject* o : qv::allObjects())
            if (o->tag() != "MainCamera") qv::destroy(o);
        step(1);
    }
}

TEST_F(AimAndCancelTest, TheShortPreviewShowsHalfASecondAndNoneShowsWithTheSettingOff) {
    qv::GameObject* player = restingPlayer();
    auto& puller = *player->getComponent<JellyObjectPuller>();
    auto& preview = *player->getComponent<AimPreview>();
    const qv::Vec2 from = player->getComponent<qv::Rigidbody2D>()->position();
    touch(puller, from, 0);
    touch(puller, from - qv::Vec2{3.f, 3.f}, 1);
    step(1);
    EXPECT_TRUE(preview.path().empty());  // off by default
    // The setting changes while the finger is still down; one step without a new touch is enough
    // for the path to appear. Its 25 steps of 0.02 s make the half second.
    writeSetting(SettingsKeys::aimPreview, 1);
    step(1);
    EXPECT_EQ(preview.path().size(), 26u);  // the start and 25 steps
}

TEST_F(AimAndCancelTest, APullReleasedBackOnTheJellyLaunchesNothingWhenTheSettingIsOn) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "cancel on" : "cancel off");
        writeSetting(SettingsKeys::dragCancel, on);
        qv::GameObject* player = restingPlayer();
        auto& puller = *player->getComponent<JellyObjectPuller>();
        auto& centre = *player->getComponent<qv::Rigidbody2D>();
        const qv::Vec2 from = centre.position();
        touch(puller, from, 0);
        touch(puller, from - qv::Vec2{3.f, 2.f}, 1);
        // Slowed time shows that the pull took hold, so the release below really has something to
        // cancel.
        ASSERT_LT(qv::Time::timeScale(), 1.f);
        // Back over the jelly, just off its middle, and lifted there.
        touch(puller, from + qv::Vec2{-0.3f, 0.f}, 1);
        touch(puller, from + qv::Vec2{-0.3f, 0.f}, 2);
        // Time must return to full speed whether the release cancels or launches.
        EXPECT_EQ(qv::Time::timeScale(), 1.f);
        // The release point is 0.3 off the middle, so a short pull remains. With the setting off
        // it still counts as a launch; with it on the puller goes back to idle.
        EXPECT_EQ(puller.State == JellyObjectPuller::States::IDLE, on == 1);
        // The highest speed over 30 steps is kept, so a brief launch cannot be missed by looking
        // at the end only.
        float fastest = 0.f;
        for (int f = 0; f < 30; ++f) {
            step(1);
            fastest = std::max(fastest, centre.velocity().magnitude());
        }
        if (on) EXPECT_LT(fastest, 0.1f);
        else EXPECT_GT(fastest, 0.5f);  // the short pull's own little launch
        for (qv::GameObject* o : qv::allObjects())
            if (o->tag() != "MainCamera") qv::destroy(o);
        step(1);
    }
}

}  // namespace
