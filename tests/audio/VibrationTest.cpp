#include "Runtime.h"
#include "audio/Vibration.h"
#include "core/SettingsKeys.h"
#include "flow/GameFixture.h"
#include "platform/input/Vibrator.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Toggle.h"
#include "support/CountingVibrator.h"

#include <gtest/gtest.h>

#include <vector>

// The phone's buzzes in the game's own scenes, with a motor that only counts.
namespace {

qv::Toggle* vibrationToggle() {
    qv::GameObject* o = qv::find("VibrationToggle");
    return o ? o->getComponent<qv::Toggle>() : nullptr;
}

void openSettings() {
    qv::GameObject* gear = qv::find("SettingsGear");
    ASSERT_NE(gear, nullptr);
    gear->getComponent<qv::Toggle>()->onPointerClick({});
}

// The menu with its settings card open.
void openTheMenusCard(Runtime& runtime) {
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    openSettings();
    runtime.run(2);
}

// Where the platform cannot buzz there is no control for it; where it can, the toggle shows on
// the settings card, starts on, and switched off is stored and stops every buzz.
TEST(VibrationTest, TheToggleShowsOnlyWhereThePhoneCanBuzzAndSwitchesTheBuzzesOff) {
    {
        Runtime runtime(realContent());
        openTheMenusCard(runtime);
        EXPECT_EQ(vibrationToggle(), nullptr) << "a vibration toggle on a platform that cannot buzz";
    }
    CountingVibrator motor;
    Runtime runtime(realContent());
    runtime.provide<qv::Vibrator>(&motor);
    openTheMenusCard(runtime);
    qv::Toggle* toggle = vibrationToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    Vibration::pulse(Vibration::stickMilliseconds);
    EXPECT_EQ(motor.buzzes, (std::vector<int>{Vibration::stickMilliseconds}));

    toggle->onPointerClick({});
    runtime.run(1);
    EXPECT_EQ(readSetting(SettingsKeys::vibration), 0);
    motor.buzzes.clear();
    Vibration::pulse(Vibration::deathMilliseconds);
    EXPECT_TRUE(motor.buzzes.empty());
}

// Calm mode never buzzes, so the vibration toggle goes while it is on and comes back after.
TEST(VibrationTest, CalmModeSilencesEveryBuzzAndHidesTheToggleUntilItEnds) {
    CountingVibrator motor;
    Runtime runtime(realContent());
    runtime.provide<qv::Vibrator>(&motor);
    openTheMenusCard(runtime);
    qv::Toggle* calm = qv::find("CalmToggle")->getComponent<qv::Toggle>();
    calm->onPointerClick({});
    runtime.run(1);
    EXPECT_EQ(vibrationToggle(), nullptr) << "a vibration toggle that does nothing in calm mode";
    Vibration::pulse(Vibration::deathMilliseconds);
    EXPECT_TRUE(motor.buzzes.empty());

    calm->onPointerClick({});
    runtime.run(1);
    ASSERT_NE(vibrationToggle(), nullptr);
    EXPECT_TRUE(vibrationToggle()->isOn());
    Vibration::pulse(Vibration::deathMilliseconds);
    EXPECT_EQ(motor.buzzes, (std::vector<int>{Vibration::deathMilliseconds}));
}

}  // namespace
