/*
 * Checks when a jelly takes hold of a wall and how it lets go again. Most tests pass a hand-made
 * contact record straight to the sticky component, so the outcome depends on the clock, the tag
 * and the component's state, not on the physics. They run the engine clock on before the contact,
 * because one that comes too soon after a launch is refused. The last test lets a real flight and
 * a real wall produce the contact.
 */
#include "jelly/JellyObjectSticky.h"

#include "audio/Vibration.h"
#include "jelly/PlayFixture.h"
#include "platform/input/Vibrator.h"
#include "platform/scene/Time.h"
#include "support/CountingVibrator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Counted in the log to tell a fresh stick from a repeated contact, which leaves the count at 1.
constexpr const char* kStickLine = "a collision must occur to stick first";
using Constraints = qv::RigidbodyConstraints2D;
}  // namespace

class JellyObjectStickyTest : public PlayFixture {
protected:
    JellyObjectStickyTest() : jelly(makePlayer(0)), sticky(part<JellyObjectSticky>(jelly)) {}

    qv::Rigidbody2D& body() { return part<qv::Rigidbody2D>(jelly); }

    // Must stay declared before sticky: members are initialised in declaration order, and sticky
    // is looked up through this pointer.
    JellyObject* jelly;
    JellyObjectSticky& sticky;
};

struct StickCase {
    // Becomes part of the test's name, where only letters, digits and underscores may stand, hence
    // 0_3 for 0.3.
    const char* name;
    float secondsAfterLaunch;
    const char* tag;
    bool enabled;
    bool sticks;
};
// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }
class StickTiming : public JellyObjectStickyTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickTiming, OnlyAListedTagMoreThanAQuarterSecondAfterTheLaunchSticks) {
    const StickCase& c = GetParam();
    qv::GameObject* wall = makeBlock("Wall", c.tag, {5.f, 0.f}, {1.f, 4.f});
    sticky.unStick();  // the launch, at game time 0
    engine().frame(c.secondsAfterLaunch);
    // The cases rely on the whole delay passing in one frame, unscaled. 0.25 is exact in binary,
    // so that case meets the limit itself and shows that the wait must be exceeded, not just
    // reached.
    ASSERT_EQ(qv::Time::time(), c.secondsAfterLaunch);
    // The contact is handed over by a direct call, so a disabled component has to turn it down
    // itself.
    sticky.setEnabled(c.enabled);
    sticky.onCollisionEnter2D(touching(wall));
    EXPECT_EQ(sticky.isStuck(), c.sticks);
    EXPECT_EQ(sticky.stuckToObj == wall, c.sticks);
    EXPECT_EQ(body().constraints(), c.sticks ? Constraints::FreezePosition : Constraints::None);
    EXPECT_EQ(log().count(kStickLine), c.sticks ? 1 : 0);
}

// Each refused case differs from After0_3 in one respect: the delay, the tag or the enabled state.
INSTANTIATE_TEST_SUITE_P(, StickTiming,
                         ::testing::Values(StickCase{"After0_3", 0.3f, "Sticky", true, true},
                                           StickCase{"After0_2", 0.2f, "Sticky", true, false},
                                           StickCase{"AfterExactly0_25", 0.25f, "Sticky", true, false},
                                           StickCase{"UnlistedTag", 0.3f, "Ground", true, false},
                                           StickCase{"TagCaseDiffers", 0.3f, "sticky", true, false},
                                           StickCase{"Disabled", 0.3f, "Sticky", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JellyObjectStickyTest, ASecondContactWhileStuckSetsAgainWithoutASecondLogLine) {
    qv::GameObject* first = makeBlock("WallA", "Sticky", {5.f, 0.f}, {1.f, 4.f});
    qv::GameObject* second = makeBlock("WallB", "Sticky", {-5.f, 0.f}, {1.f, 4.f});
    engine().frame(0.3f);
    sticky.onCollisionEnter2D(touching(first));
    // Freed by hand, so that the freeze checked below can only come from the second contact.
    body().setConstraints(Constraints::None);
    sticky.onCollisionEnter2D(touching(second));
    EXPECT_TRUE(sticky.isStuck());
    EXPECT_EQ(sticky.stuckToObj, second);
    EXPECT_EQ(body().constraints(), Constraints::FreezePosition);
    EXPECT_EQ(log().count(kStickLine), 1);
}

// A phone buzzes once as the jelly sticks, not again for each contact that holds it there.
TEST_F(JellyObjectStickyTest, StickingBuzzesOnceWhereThePhoneCan) {
    CountingVibrator motor;
    engine().provide<qv::Vibrator>(&motor);
    qv::GameObject* wall = makeBlock("Wall", "Sticky", {5.f, 0.f}, {1.f, 4.f});
    engine().frame(0.3f);
    sticky.onCollisionEnter2D(touching(wall));
    sticky.onCollisionEnter2D(touching(wall));
    // Comparing the whole list checks the number of buzzes as well as the length: two contacts,
    // one entry.
    EXPECT_EQ(motor.buzzes, std::vector<int>{Vibration::stickMilliseconds});
    // The engine was given a pointer to a local, so it is withdrawn before motor goes out of
    // scope.
    engine().provide<qv::Vibrator>(nullptr);
}

TEST_F(JellyObjectStickyTest, TheSwitchReleasesOnTheNextFrameAndClearsItself) {
    qv::GameObject* wall = makeBlock("Wall", "Sticky", {5.f, 0.f}, {1.f, 4.f});
    engine().frame(0.3f);
    sticky.onCollisionEnter2D(touching(wall));
    // Without a hold to begin with, the checks after the release would pass for nothing.
    ASSERT_TRUE(sticky.isStuck());
    sticky.unStickSwitch = true;
    step(1);
    EXPECT_FALSE(sticky.isStuck());
    EXPECT_FALSE(sticky.unStickSwitch);
    EXPECT_FALSE(sticky.stuckToObj);
    EXPECT_EQ(body().constraints(), Constraints::None);
    // The release counts as a launch: the wall cannot catch the jelly again at once.
    sticky.onCollisionEnter2D(touching(wall));
    EXPECT_FALSE(sticky.isStuck());
}

TEST_F(JellyObjectStickyTest, AReleaseWhileDisabledFreesTheBodyButKeepsTheFlag) {
    qv::GameObject* wall = makeBlock("Wall", "Sticky", {5.f, 0.f}, {1.f, 4.f});
    engine().frame(0.3f);
    sticky.onCollisionEnter2D(touching(wall));
    sticky.setEnabled(false);
    sticky.unStick();
    EXPECT_EQ(body().constraints(), Constraints::None);
    EXPECT_TRUE(sticky.isStuck());
}

TEST_F(JellyObjectStickyTest, AJellyFlyingIntoAStickyWallStopsDeadThere) {
    // Starts 6 units above the fixture's own jelly, so the two do not meet.
    JellyObject* flyer = makePlayer(12, {0.f, 6.f, 0.f});
    makeBlock("Wall", "Sticky", {3.f, 6.f}, {1.f, 6.f});
    step(1);  // built
    auto& centre = part<qv::Rigidbody2D>(flyer);
    centre.setVelocity({5.f, 0.f});
    // The points get the centre's speed too, so the ring travels along with it instead of being
    // dragged by its springs. The wall's near face is at x 2.5, which leaves the centre's 0.5
    // circle 2 units to go: 0.4 s at 5 units a second, longer than the quarter second in which
    // nothing sticks.
    for (const auto& p : flyer->points()) p->getComponent<qv::Rigidbody2D>()->setVelocity({5.f, 0.f});
    auto& flyerSticky = part<JellyObjectSticky>(flyer);
    for (int i = 0; i < 90 && !flyerSticky.isStuck(); ++i) step(1);
    ASSERT_TRUE(flyerSticky.isStuck());
    EXPECT_EQ(flyerSticky.stuckToObj->name(), "Wall");
    const qv::Vec3 at = flyer->transform().position();
    step(30);
    // Exact equality over 30 steps: the body is held, not merely slowed.
    EXPECT_EQ(flyer->transform().position(), at);
    EXPECT_EQ(centre.velocity(), (qv::Vec2{0.f, 0.f}));
}
