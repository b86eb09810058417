#include "core/CalmMode.h"

#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "flow/GameFixture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Until the player sets it, calm mode is what the platform asks for (a browser's
// prefers-reduced-motion); once set, the player's choice holds whatever the platform says.
TEST(CalmModeTest, ItFollowsThePlatformsReducedMotionUntilThePlayerChooses) {
    struct Case {
        bool platformAsks;
        int stored;  // -1: never set
        bool calm;
    };
    const Case cases[] = {{false, -1, false}, {true, -1, true}, {true, 0, false}, {false, 1, true}, {true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.platformAsks) + " " + std::to_string(c.stored));
        Runtime runtime(realContent());
        qv::Screen::setPrefersReducedMotion(c.platformAsks);
        if (c.stored >= 0) writeSetting(SettingsKeys::calmMode, c.stored);
        EXPECT_EQ(CalmMode::on(), c.calm);
    }
}

// A fresh install on a phone that asks for less motion: the menu's card shows calm mode on.
TEST(CalmModeTest, AFreshInstallThatAsksForLessMotionOpensTheCardWithCalmOn) {
    Runtime runtime(realContent());
    qv::Screen::setPrefersReducedMotion(true);
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    qv::find("SettingsGear")->getComponent<qv::Toggle>()->onPointerClick({});
    runtime.run(2);
    qv::GameObject* calm = qv::find("CalmToggle");
    ASSERT_NE(calm, nullptr);
    EXPECT_TRUE(calm->getComponent<qv::Toggle>()->isOn());
    EXPECT_EQ(calm->transform().find("Label")->gameObject().getComponent<qv::Text>()->text, "Calm: On");
}

}  // namespace
