/*
 * Checks when a press starts a pull, what the pull does to time and the line, and how letting go
 * launches the jelly. Input arrives either as pointer events, which a frame then reads, or
 * straight through processTouch, where 0 begins a touch and 2 ends it. A pull takes the puller
 * from IDLE to PULLING and slows time to 0.25; letting go passes through RELEASE back to IDLE with
 * time at 1. The platform, pixel ratio and time scale are global, so tests that change the
 * platform or pixel ratio put them back.
 */
#include "jelly/JellyObjectPuller.h"

#include "jelly/PlayFixture.h"
#include "jelly/TouchOnUI.h"
#include "platform/input/Application.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <gtest/gtest.h>

using States = JellyObjectPuller::States;
using Kind = qv::RawInput::Kind;

namespace {
// Screen points over the origin, where the jelly stands, and eight units to its left. Eight is
// beyond the longest pull of 5 units, so letting go there gives the clamped force.
const qv::Vec2 kOnJelly = PlayFixture::screenOf({0.f, 0.f});
const qv::Vec2 kEightLeft = PlayFixture::screenOf({-8.f, 0.f});

// The values come through screen conversion and physics steps, so they are compared with a
// tolerance rather than exactly.
void expectNear(qv::Vec2 actual, qv::Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
}  // namespace

class JellyObjectPullerTest : public PlayFixture {
protected:
    /// A player at the origin whose puller has reached IDLE.
    JellyObjectPuller& idlePlayer(int points = 0, const std::function<void(qv::GameObject&)>& configure = {}) {
        jelly = makePlayer(points, {}, configure);
        // A new puller begins in RELEASE and reaches IDLE as frames run. A test must start from
        // IDLE, or its press would meet the puller in the wrong state.
        step(2);
        EXPECT_EQ(puller().State, States::IDLE);
        return puller();
    }
    JellyObjectPuller& puller() { return part<JellyObjectPuller>(jelly); }
    qv::Rigidbody2D& body() { return part<qv::Rigidbody2D>(jelly); }
    // An event waits until a frame reads it, so press and lift each run one. Sent together without
    // a frame between them, they would not show the pull in progress.
    void press(qv::Vec2 at = kOnJelly) {
        pointer.send(Kind::PointerDown, at);
        step(1);
    }
    void lift(qv::Vec2 at = kOnJelly) {
        pointer.send(Kind::PointerUp, at);
        step(1);
    }

    JellyObject* jelly = nullptr;
};

TEST_F(JellyObjectPullerTest, CreationClonesAHiddenFreeLineAndMakesTheCentreATrigger) {
    jelly = makePlayer(0, {2.f, 1.f, 0.f});
    qv::GameObject* line = puller().lineObject();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name(), "PullerLine(Clone)");
    // With no parent the line does not follow the jelly's transform, so its place has to be given
    // to it, here the jelly's own (2, 1).
    EXPECT_EQ(line->transform().parent(), nullptr);
    EXPECT_EQ(line->transform().position(), (qv::Vec3{2.f, 1.f, 0.f}));
    EXPECT_FALSE(line->getComponent<qv::LineRenderer>()->enabled());
    EXPECT_TRUE(part<qv::CircleCollider2D>(jelly).isTrigger());
    // The line takes the jelly's colour into its own material.
    EXPECT_EQ(line->getComponent<qv::LineRenderer>()->material()->color(), (qv::Color{0.2f, 0.6f, 1.f, 1.f}));
    EXPECT_EQ(puller().State, States::RELEASE);
    step(1);
    EXPECT_EQ(puller().State, States::IDLE);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
}

// Only the start of a pull is gated; the jelly is in the air and not on the ground.
struct GateCase {
    // `secondsSinceGround` is how far back the last ground contact is dated, and `pulls` is the
    // result expected. The limit lies between the 0.4 s that still allows a pull and the 0.6 s
    // that does not, unless the jelly is stuck.
    const char* name;
    float secondsSinceGround;
    bool stuck;
    bool pulls;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
class PullGate : public JellyObjectPullerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PullGate, StartsOnlyJustAfterLeavingTheGroundOrWhileStuck) {
    const GateCase& c = GetParam();
    idlePlayer();
    auto& joc = part<JellyObjectCollision_Custom>(jelly);
    // Back-dating the stamp gives the exact interval without running frames, which could change
    // the jelly's state on the way.
    joc.lastOnGroundTime = qv::Time::time() - c.secondsSinceGround;
    if (c.stuck) part<JellyObjectSticky>(jelly).isStuck(true);
    press();
    EXPECT_EQ(puller().State, c.pulls ? States::PULLING : States::IDLE);
    EXPECT_EQ(qv::Time::timeScale(), c.pulls ? 0.25f : 1.f);
}

INSTANTIATE_TEST_SUITE_P(, PullGate,
                         ::testing::Values(GateCase{"JustLeft", 0.4f, false, true}, GateCase{"LongGone", 0.6f, false, false},
                                           GateCase{"StuckLongAfter", 0.6f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JellyObjectPullerTest, OnTheGroundAPressStartsAPullWhateverTheTime) {
    idlePlayer();
    auto& joc = part<JellyObjectCollision_Custom>(jelly);
    // Ten seconds is far past the limit, so the ground flag alone lets this press through.
    joc.lastOnGroundTime = qv::Time::time() - 10.f;
    joc.isOnGround(true);
    press();
    EXPECT_EQ(puller().State, States::PULLING);
}

TEST_F(JellyObjectPullerTest, AStuckPullReleasedFreesTheBodyBeforeLaunchingIt) {
    idlePlayer();
    auto& joc = part<JellyObjectCollision_Custom>(jelly);
    // Dated long ago so that being stuck is the one reason the pull may start.
    joc.lastOnGroundTime = qv::Time::time() - 10.f;
    auto& sticky = part<JellyObjectSticky>(jelly);
    sticky.isStuck(true);
    // A body frozen in place takes no launch, so the release has to lift this constraint before it
    // applies the force.
    body().setConstraints(qv::RigidbodyConstraints2D::FreezePosition);
    press();
    pointer.send(Kind::PointerMove, kEightLeft);
    step(1);
    lift(kEightLeft);
    EXPECT_FALSE(sticky.isStuck());
    EXPECT_EQ(body().constraints(), qv::RigidbodyConstraints2D::None);
    // The force takes effect in a fixed step of 0.02 s; two frames make about 0.033 s and so
    // contain at least one.
    step(2);
    EXPECT_GT(body().velocity().x, 0.5f);  // launched to the right
}

TEST_F(JellyObjectPullerTest, ReleaseEightUnitsLeftStopsTheBodyAndPushesItRightWithTheClampedForce) {
    idlePlayer(0);
    body().setMass(100.f);  // 5000 for one 0.02 s step gives exactly 1 m/s
    puller().processTouch({kOnJelly.x, kOnJelly.y, 0.f}, 0);
    ASSERT_EQ(puller().State, States::PULLING);
    // An arbitrary motion that must be gone after the release, so that the launch does not depend
    // on how the jelly was moving.
    body().setVelocity({3.f, 7.f});
    puller().processTouch({kEightLeft.x, kEightLeft.y, 0.f}, 2);
    // The eight units are cut to 5 in the same direction. The push goes the opposite way, to the
    // right.
    expectNear(puller().currentPullPoint().xy(), {-5.f, 0.f});
    EXPECT_EQ(puller().State, States::RELEASE);
    expectNear(body().velocity(), {0.f, 0.f});  // stopped before the push
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    // Three frames, 0.05 s, hold at least two fixed steps. The speed is still 1 afterwards, so the
    // force acted in a single step: 5000 / 100 * 0.02 = 1.
    step(3);
    expectNear(body().velocity(), {1.f, 0.f});
    EXPECT_EQ(puller().State, States::IDLE);
}

// A pull of length zero has no direction to launch in; the release must still clear the old
// velocity and leave the body at rest.
TEST_F(JellyObjectPullerTest, ReleaseOnTheCentreGivesNoForceButStillStops) {
    idlePlayer(0);
    puller().processTouch({kOnJelly.x, kOnJelly.y, 0.f}, 0);
    body().setVelocity({3.f, 7.f});
    puller().processTouch({kOnJelly.x, kOnJelly.y, 0.f}, 2);
    EXPECT_EQ(puller().currentPullPoint(), (qv::Vec3{0.f, 0.f, 0.f}));
    step(3);
    expectNear(body().velocity(), {0.f, 0.f});
}

// The reference points have bodies of their own. Were the centre stopped alone, they would carry
// on at (-4, 2) and drag the jelly along.
TEST_F(JellyObjectPullerTest, ReleaseStopsEveryReferencePoint) {
    idlePlayer(12);
    puller().processTouch({kOnJelly.x, kOnJelly.y, 0.f}, 0);
    ASSERT_FALSE(jelly->points().empty());
    for (const auto& p : jelly->points()) p->getComponent<qv::Rigidbody2D>()->setVelocity({-4.f, 2.f});
    puller().processTouch({kOnJelly.x, kOnJelly.y, 0.f}, 2);
    for (const auto& p : jelly->points()) expectNear(p->getComponent<qv::Rigidbody2D>()->velocity(), {0.f, 0.f});
}

TEST_F(JellyObjectPullerTest, APullInItsOwnSlowMotionDrawsTheLineAndCanBeReleased) {
    idlePlayer(0);
    press();
    ASSERT_EQ(puller().State, States::PULLING);
    EXPECT_EQ(qv::Time::timeScale(), 0.25f);
    pointer.send(Kind::PointerMove, kEightLeft);
    step(3);
    auto* line = puller().lineObject()->getComponent<qv::LineRenderer>();
    EXPECT_TRUE(line->enabled());
    // Local points from the centre towards the finger; the last one a step short of the end.
    EXPECT_EQ(line->getPosition(0), (qv::Vec3{0.f, 0.f, 0.f}));
    // Ten points, 0 to 9, spaced a tenth of the clamped 5 units apart: the last lies at 9 * 0.5 =
    // 4.5.
    EXPECT_NEAR(line->getPosition(9).x, -4.5f, 1e-4f);
    lift(kEightLeft);
    EXPECT_EQ(puller().State, States::IDLE);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    EXPECT_FALSE(line->enabled());
    step(2);
    EXPECT_GT(body().velocity().x, 0.f);
}

// A scale of 0 belongs to the pause. The puller must neither start a pull nor set the scale to its
// own 0.25 or back to 1.
TEST_F(JellyObjectPullerTest, WhilePausedPressesAreIgnored) {
    idlePlayer(0);
    qv::Time::setTimeScale(0.f);
    press();
    lift();
    EXPECT_EQ(puller().State, States::IDLE);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
}

// Once something else has changed the time scale during a pull, input is ignored until the scale
// is back at 1. The pull itself stays open meanwhile.
TEST_F(JellyObjectPullerTest, APauseDuringAPullTakesTheSlowMotionAwayUntilTheRampEnds) {
    idlePlayer(0);
    press();
    qv::Time::setTimeScale(0.f);  // the pause button
    lift();
    EXPECT_EQ(puller().State, States::PULLING);
    qv::Time::setTimeScale(0.25f);  // the ramp back passes the pull's own time scale
    // The scale equals the pull's own slow motion again, yet the lift is still ignored: comparing
    // the scale with 0.25 alone would end the pull in the middle of the ramp.
    press();
    lift();
    EXPECT_EQ(puller().State, States::PULLING);
    EXPECT_EQ(qv::Time::timeScale(), 0.25f);
    qv::Time::setTimeScale(1.f);
    press();
    lift();
    EXPECT_EQ(puller().State, States::IDLE);
}

TEST_F(JellyObjectPullerTest, SwitchedOffMidPullItGivesTheTimeBackAndHidesTheLine) {
    idlePlayer(0);
    press();
    puller().setEnabled(false);  // what a death in slow motion does
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    EXPECT_FALSE(puller().lineObject()->getComponent<qv::LineRenderer>()->enabled());
    // Switched off at rest it leaves another owner's time scale alone.
    puller().setEnabled(true);
    // Ends the press still held from before, so the puller is at rest when it is switched off the
    // second time.
    lift();
    qv::Time::setTimeScale(0.f);
    puller().setEnabled(false);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
}

TEST_F(JellyObjectPullerTest, APressTheUserInterfaceTookStartsNoPull) {
    idlePlayer(0);
    pointer.uiTakesPresses = true;
    press();
    EXPECT_EQ(puller().State, States::IDLE);
}

TEST_F(JellyObjectPullerTest, APressOnAnyColliderStartsAPullAndEmptySpaceDoesNot) {
    // The block spans x -5 to 5 around y -3, so (3, -3) lies on it while (4, 3) is empty.
    makeBlock("Ground", "Ground", {0.f, -3.f}, {10.f, 1.f});
    idlePlayer(0);
    press(screenOf({4.f, 3.f}));
    lift(screenOf({4.f, 3.f}));
    EXPECT_EQ(puller().State, States::IDLE);
    press(screenOf({3.f, -3.f}));
    EXPECT_EQ(puller().State, States::PULLING);
    // Where a touch starts is checked against the colliders, but where it ends is not; otherwise a
    // pull dragged off the jelly could never be let go.
    lift(screenOf({-30.f, 20.f}));  // far away still releases
    EXPECT_EQ(puller().State, States::IDLE);
}

TEST_F(JellyObjectPullerTest, WithoutMustTouchOnAPressAnywhereButOnAFlaggedControlPulls) {
    idlePlayer(0);
    puller().mustTouchOn = false;
    auto* control = qv::GameObject::create("PauseButton")->addComponent<TouchOnUI>();
    // Pressing the control raises a flag shared by all controls, and while it is up a press
    // elsewhere, here at (4, 3), starts no pull either.
    control->onPointerDown({});
    press(screenOf({4.f, 3.f}));
    lift(screenOf({4.f, 3.f}));
    EXPECT_EQ(puller().State, States::IDLE);
    control->onPointerUp({});
    press(screenOf({4.f, 3.f}));
    EXPECT_EQ(puller().State, States::PULLING);
    // The flag is static and would outlast this test, so it has to be down again at the end.
    EXPECT_FALSE(TouchOnUI::isTouchOnUI);
}

// Phones read the first touch; other devices the mouse, and fingers too where there is a
// touch screen (a browser on a phone).
struct PlatformCase {
    // `down` is the single kind of event sent and `pulls` whether it should start a pull.
    // `touchScreen` defaults to false, so rows without a touch screen leave it out.
    const char* name;
    qv::RuntimePlatform platform;
    Kind down;
    bool pulls;
    bool touchScreen = false;
};
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }
class PullInput : public JellyObjectPullerTest, public ::testing::WithParamInterface<PlatformCase> {
protected:
    // Both overrides are global. Clearing them here also covers the test's early return and failed
    // assertions, so the next test sees the real platform.
    void TearDown() override {
        qv::Application::clearPlatformOverride();
        qv::Application::clearTouchScreenOverride();
        JellyObjectPullerTest::TearDown();
    }
};

TEST_P(PullInput, ComesFromThePlatformsOwnPointer) {
    const PlatformCase& c = GetParam();
    // Set before the player is made, so the puller meets this platform from its first frame.
    qv::Application::setPlatformOverride(c.platform);
    if (c.touchScreen) qv::Application::setTouchScreenOverride(true);
    idlePlayer(0);
    pointer.sendOnly(c.down, kOnJelly);
    step(1);
    EXPECT_EQ(puller().State, c.pulls ? States::PULLING : States::IDLE);
    if (!c.pulls) return;
    // The up event must be of the same family as the down event, touch or pointer, because the
    // puller may be reading just one of them.
    pointer.sendOnly(c.down == Kind::TouchDown ? Kind::TouchUp : Kind::PointerUp, kOnJelly);
    step(1);
    EXPECT_EQ(puller().State, States::IDLE);
}

INSTANTIATE_TEST_SUITE_P(, PullInput,
                         ::testing::Values(PlatformCase{"DesktopMouse", qv::RuntimePlatform::Desktop, Kind::PointerDown, true},
                                           PlatformCase{"DesktopTouch", qv::RuntimePlatform::Desktop, Kind::TouchDown, false},
                                           PlatformCase{"TouchScreenTouch", qv::RuntimePlatform::Desktop, Kind::TouchDown, true, true},
                                           PlatformCase{"TouchScreenMouse", qv::RuntimePlatform::Desktop, Kind::PointerDown, true, true},
                                           PlatformCase{"AndroidTouch", qv::RuntimePlatform::Android, Kind::TouchDown, true},
                                           PlatformCase{"AndroidMouse", qv::RuntimePlatform::Android, Kind::PointerDown, false},
                                           PlatformCase{"iOSTouch", qv::RuntimePlatform::IPhonePlayer, Kind::TouchDown, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line is not a child of the jelly and would not scale along with it, so ChangeSize has to
// pass the new size on to its width.
TEST_F(JellyObjectPullerTest, TheLineWidensWithTheJelly) {
    idlePlayer(12);
    jelly->ChangeSize(2.f);
    EXPECT_EQ(puller().lineObject()->getComponent<qv::LineRenderer>()->widthMultiplier, 1.5f);
}

namespace {

// The fixture draws 72 pixels a unit and the jelly's collider 36 pixels around its centre. On a
// phone at pixel ratio 3 a finger's reach is 24 points, 72 pixels; a desktop window reports
// no points, and its mouse presses only the collider.
TEST_F(JellyObjectPullerTest, OnAPhoneAPressWithinAFingersReachOfTheJellyStartsAPull) {
    // At ratio 3, 60 pixels are 20 points, within the reach of 24, and 80 pixels are about 26.7,
    // beyond it. At ratio 0 the collider's 36 pixels decide: 60 misses and 30 hits.
    const struct {
        const char* name;
        float pixelRatio;
        float above;  // pixels above the centre, in the empty sky
        bool pulls;
    } cases[] = {
        {"phone, 20 points away", 3.f, 60.f, true},
        {"phone, 27 points away", 3.f, 80.f, false},
        {"desktop, 60 pixels away", 0.f, 60.f, false},
        {"desktop, on the collider", 0.f, 30.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idlePlayer(0);
        qv::Screen::setPixelRatio(c.pixelRatio);
        const qv::Vec2 at{kOnJelly.x, kOnJelly.y + c.above};
        press(at);
        EXPECT_EQ(puller().State, c.pulls ? States::PULLING : States::IDLE);
        // Ends a pull the press may have started, which gives the time scale back before the jelly
        // is removed.
        lift(at);
        qv::Screen::setPixelRatio(0.f);
        // Removal happens at the end of a frame, hence the step. A jelly left at the origin would
        // lie under the next row's presses as well.
        qv::destroy(&jelly->gameObject());
        step(1);
    }
}

}  // namespace
