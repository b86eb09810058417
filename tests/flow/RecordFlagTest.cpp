/*
 * Checks where the record flag stands, when it is hidden and when it throws confetti. The fixture
 * builds a bare GameManager and flag over its own settings store, so a test writes a record or a
 * carried distance, steps a frame and reads the flag's position and its child's sprite. The last
 * test runs the real Game scene instead, moving the jelly by hand across the flag.
 */
#include "flow/RecordFlag.h"

#include "GameFixture.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

class RecordFlagTest : public EngineFixture {
protected:
    RecordFlagTest() {
        engine().provide<qv::SettingsStore>(&store);
        game = qv::GameObject::create("GameManager")->addComponent<GameManager>();
        flag = qv::GameObject::create("RecordFlag")->addComponent<RecordFlag>();
        // Height 7 is off the ground on purpose: the flag has to bring y to 0 itself, while z 0.2
        // must survive.
        flag->transform().setPosition({0.f, 7.f, 0.2f});
        qv::GameObject* pole = qv::GameObject::create("Pole");
        pole->transform().setParent(&flag->transform());
        // The sprite sits on a child, so the tests read visibility there and position on the
        // flag's own object.
        picture = pole->addComponent<qv::SpriteRenderer>();
    }

    qv::SettingsStore store;
    GameManager* game;
    RecordFlag* flag;
    qv::SpriteRenderer* picture;
};

TEST_F(RecordFlagTest, AFreshInstallShowsNoFlag) {
    step(2);
    EXPECT_FALSE(picture->enabled());
}

TEST_F(RecordFlagTest, TheFlagStandsAtTheStoredRecordAndMovesWithANewOne) {
    writeSetting(SettingsKeys::maxDistance, 30.5f);
    step(1);
    EXPECT_TRUE(picture->enabled());
    EXPECT_EQ(flag->transform().position(), (qv::Vec3{30.5f, 0.f, 0.2f}));
    game->SetDistance(42.f);  // a death past the record
    step(1);
    EXPECT_EQ(flag->transform().position().x, 42.f);
}

TEST_F(RecordFlagTest, PastThePortalItStandsAtTheRecordLessTheCarriedDistance) {
    writeSetting(SettingsKeys::maxDistance, 60.f);
    struct Case {
        float carried;
        bool shown;
        float x;
    };
    // With a record of 60: 60 - 25 = 35; 60 - 60 = 0 still shows; 60 - 75 = -15 lies behind the
    // start, so the flag hides and x goes unchecked.
    for (Case c : {Case{25.f, true, 35.f}, Case{60.f, true, 0.f}, Case{75.f, false, 0.f}}) {
        game->distanceStorage = c.carried;
        step(1);
        EXPECT_EQ(picture->enabled(), c.shown) << c.carried;
        if (c.shown) {
            EXPECT_EQ(flag->transform().position().x, c.x) << c.carried;
        }
    }
}

}  // namespace

namespace {

// The game's own scene: the jelly carried past the record flag.
TEST(RecordFlagInTheGame, PassingTheFlagThrowsItsConfettiOnce) {
    HeadlessGame game(realContent());
    game.start("Game");
    Runtime& runtime = game.runtime;
    runtime.run(120);
    writeSetting(SettingsKeys::maxDistance, 3.f);
    qv::GameObject& jelly = *GameManager::Instance()->player();
    auto& confetti = *qv::find("RecordFlag")->getComponent<qv::ParticleSystem>();
    // One frame per move, so 2.5 then 3.5 puts the record at 3 between two consecutive frames.
    auto carryTo = [&](float x) {
        jelly.transform().setPosition({x, 0.5f, 0.f});
        runtime.run(1);
    };
    carryTo(2.5f);
    EXPECT_EQ(confetti.particleCount(), 0);
    carryTo(3.5f);
    const int thrown = confetti.particleCount();
    EXPECT_EQ(thrown, 40);
    carryTo(2.5f);  // back behind it and past it again: once is enough
    carryTo(3.5f);
    // At most, not equal: particles may have expired meanwhile, but a second burst would lift the
    // count above 40.
    EXPECT_LE(confetti.particleCount(), thrown);
    carryTo(-20.f);  // the start of the level, as after the portal, is no pass either
    carryTo(4.f);
    EXPECT_LE(confetti.particleCount(), thrown);
}

}  // namespace
