/*
 * Checks a points counter from its stored value to the label on screen. The tests put a value into
 * the store, build the counter, write points or ask for a refresh, and then compare the count, the
 * label and what reached the disk. The stored value has to be there before the counter is built,
 * because the label is expected to show it without a frame in between. Later tests cover a delayed
 * refresh, which runs on game time, and the sparkle placed in front of the camera.
 */
#include "world/PointManager.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include "world/PoolManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

/// A points counter (PointManager with a text label below it) over a store in a fresh folder.
class PointManagerTest : public EngineFixture {
protected:
    PointManagerTest() {
        // The engine gets a bare pointer while store_ keeps ownership. It is provided here so that
        // every counter a test builds finds it.
        store_ = std::make_unique<qv::SettingsStore>(folder_.path());
        engine().provide<qv::SettingsStore>(store_.get());
    }
    PointManager& counter() {
        qv::GameObject* o = qv::GameObject::create("Counter");
        qv::GameObject* label = qv::GameObject::create("Count");
        label->transform().setParent(&o->transform());
        text_ = label->addComponent<qv::Text>();
        // Added after the label is in place, because the counter fills the text as soon as it is
        // created.
        return *o->addComponent<PointManager>();
    }
    // Opens a second store on the same folder, so it reads what was saved to disk and not what the
    // first store holds in memory; −1 means nothing was saved.
    int savedPoints() const { return qv::SettingsStore(folder_.path()).getInt("points", -1); }
    qv::SettingsStore& store() { return *store_; }
    qv::Text* text_ = nullptr;

private:
    // Declared before store_, so the folder outlives the store that works in it.
    TempFolder folder_;
    std::unique_ptr<qv::SettingsStore> store_;
};

TEST_F(PointManagerTest, TheCounterShowsTheStoredPointsWithTwoDigits) {
    // Values outside 0..999 written by other means show as stored until the next write.
    const std::pair<std::optional<int>, const char*> cases[] = {
        {std::nullopt, "00"}, {7, "07"}, {123, "123"}, {1500, "1500"}, {-5, "-05"}, {0, "00"},
    };
    for (auto [stored, shown] : cases) {
        store().deleteAll();
        if (stored) store().setInt("points", *stored);  // none: a fresh install
        PointManager& pm = counter();
        EXPECT_EQ(text_->text, shown) << stored.value_or(-1);
        qv::destroy(&pm.gameObject());
        step(1);
    }
}

TEST_F(PointManagerTest, WritesAreClampedStoredAndSavedAtOnce) {
    struct Case {
        const char* name;
        int start, write, count;
        bool saved;
    };
    // Whether to save is decided on the raw value: −5 differs from 0 and 1005 from 999, so both
    // are saved although the clamped count stays the same.
    const Case cases[] = {
        {"a pick-up", 5, 6, 6, true},
        {"below zero differs before clamping", 0, -5, 0, true},
        {"past the top", 990, 1015, 999, true},
        {"beyond 999 at 999", 999, 1005, 999, true},
        {"the same value", 42, 42, 42, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        store().setInt("points", c.start);
        store().save();
        PointManager& pm = counter();
        // Only in memory, not on disk. A real write replaces it before saving, and an equal value
        // must leave the disk at the start value; a needless save would put −7 there.
        store().setInt("points", -7);  // marks what a save would overwrite
        pm.points(c.write);
        EXPECT_EQ(pm.points(), c.count);
        EXPECT_EQ(savedPoints(), c.saved ? c.count : c.start);
        qv::destroy(&pm.gameObject());
        step(1);
    }
}

TEST_F(PointManagerTest, TheTestSwitchAddsAHundredOnce) {
    // 950 + 100 = 1050, so the switch has to go through the same clamp to 999 as other writes.
    store().setInt("points", 950);
    PointManager& pm = counter();
    pm.AddPoint = true;
    step(1);
    EXPECT_EQ(pm.points(), 999);
    EXPECT_FALSE(pm.AddPoint);
    EXPECT_EQ(text_->text, "999");
}

TEST_F(PointManagerTest, ADelayedRefreshWaitsForGameTimeAndWorksWithoutTheSparklePool) {
    PointManager& pm = counter();
    pm.points(3);
    // Writing points does not change the label; this refresh does, after two seconds of game time.
    pm.updateDisplayText(2.f);
    step(60);  // one second
    EXPECT_EQ(text_->text, "00");
    qv::Time::setTimeScale(0.f);
    // Two seconds of frames at time scale 0 add nothing to the delay, which still has one second
    // to go.
    step(120);
    EXPECT_EQ(text_->text, "00");
    qv::Time::setTimeScale(1.f);
    // The remaining second is 60 frames, with two to spare: 122 frames count in all, just over two
    // seconds.
    step(62);
    EXPECT_EQ(text_->text, "03");
    EXPECT_TRUE(log().contains("no pool by that name"));
}

TEST_F(PointManagerTest, TheSparkleShowsTenUnitsInFrontOfTheCameraUnderTheCounter) {
    qv::GameObject* cam = qv::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({5.f, 1.f, -10.f});
    qv::Camera* camera = cam->addComponent<qv::Camera>();
    auto sparkle = std::shared_ptr<const qv::GameObject>(qv::GameObject::makeDetached("Sparkle2"));
    auto* pools = qv::GameObject::create("Pool Manager")->addComponent<PoolManager>();
    // A pool of one, so the holder's first child below must be the sparkle that was shown.
    pools->prefabsToPool.push_back({qv::TemplateRef(sparkle, "Sparkle2"), 1});
    PointManager& pm = counter();
    pm.transform().setPosition({200.f, 100.f, 0.f});
    step(1);

    pm.updateDisplayText();
    const qv::GameObject& shown = pools->pool("Sparkle2")->holder()->transform().child(0)->gameObject();
    ASSERT_TRUE(shown.activeSelf());
    // The counter's position is taken as screen pixels, with z as the distance from the camera:
    // −10 + 10 puts the sparkle at world z 0.
    qv::Vec3 expected = camera->screenToWorldPoint({200.f, 100.f, 10.f});
    EXPECT_NEAR(shown.transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(shown.transform().position().y, expected.y, 1e-4f);
    EXPECT_NEAR(shown.transform().position().z, 0.f, 1e-4f);

    // The optional follower stands at the same spot every frame, wherever the counter goes.
    qv::GameObject* follower = qv::GameObject::create("Follower");
    pm.PM = follower;
    pm.transform().setPosition({40.f, 300.f, 0.f});
    // No refresh is asked for here; one frame alone has to bring the follower to the new spot.
    step(1);
    qv::Vec3 under = camera->screenToWorldPoint({40.f, 300.f, 10.f});
    EXPECT_NEAR(follower->transform().position().x, under.x, 1e-4f);
    EXPECT_NEAR(follower->transform().position().y, under.y, 1e-4f);
}

}  // namespace
