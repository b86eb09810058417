/*
 * Feeds raw events into an InputState frame by frame and checks what game code and the UI each get
 * to see. A frame begins with beginFrame, then takes its events through feed, and is queried last.
 * A press that the UI captures vanishes from the mouse and touch queries but stays in the pointer
 * events. Two short tests at the end cover the platform override and the names of keys.
 */
#include "platform/input/Application.h"
#include "platform/input/InputState.h"

#include <gtest/gtest.h>

using K = qv::RawInput::Kind;

namespace {
// With asTouch set, the mouse press also counts as a touch, which is why touchCount is 1 after the
// press that nobody captures.
qv::RawInput pointer(K kind, float x, float y) {
    qv::RawInput e;
    e.kind = kind;
    e.position = {x, y};
    e.asTouch = true;
    return e;
}
qv::RawInput finger(K kind, int id, float x, float y) {
    qv::RawInput e;
    e.kind = kind;
    e.id = id;
    e.position = {x, y};
    return e;
}
}  // namespace

TEST(InputStateTest, ACapturedPressIsHiddenFromTheWorldUntilReleased) {
    qv::InputState s;
    s.beginFrame();
    s.feed(pointer(K::PointerDown, 10, 10));
    ASSERT_EQ(s.pointerEvents().size(), 1u);
    EXPECT_EQ(s.pointerEvents()[0].phase, qv::PointerPhase::Down);
    // The capture comes after the press has been fed, so it must also hide what this frame has
    // already noted.
    s.capture(s.pointerEvents()[0].pointerId);  // the press landed on a button
    EXPECT_FALSE(s.getMouseButtonDown(0));
    EXPECT_FALSE(s.getMouseButton(0));
    EXPECT_EQ(s.touchCount(), 0);

    s.beginFrame();
    s.feed(pointer(K::PointerMove, 20, 10));
    EXPECT_FALSE(s.getMouseButton(0));
    // The list holds the move alone: the press of the frame before went away with beginFrame.
    EXPECT_EQ(s.pointerEvents().size(), 1u);  // the UI still sees the drag

    s.beginFrame();
    s.feed(pointer(K::PointerUp, 20, 10));
    EXPECT_FALSE(s.getMouseButtonUp(0));  // the release of a captured press stays hidden
    EXPECT_EQ(s.touchCount(), 0);

    s.beginFrame();
    s.feed(pointer(K::PointerDown, 30, 30));  // a new press, not on a control
    // The capture ended with the release, so it does not carry over to the next press of the same
    // button.
    EXPECT_TRUE(s.getMouseButtonDown(0));
    EXPECT_EQ(s.touchCount(), 1);
}

TEST(InputStateTest, CapturingOneFingerLeavesTheOthers) {
    qv::InputState s;
    s.beginFrame();
    s.feed(finger(K::TouchDown, 0, 1, 1));
    s.feed(finger(K::TouchDown, 3, 5, 5));
    ASSERT_EQ(s.pointerEvents().size(), 2u);
    s.capture(s.pointerEvents()[0].pointerId);
    ASSERT_EQ(s.touchCount(), 1);
    // Captured fingers leave no gap: finger 3 was second and now has index 0. The index is a place
    // in the list, and fingerId tells which finger it is.
    EXPECT_EQ(s.getTouch(0).fingerId, 3);
    EXPECT_EQ(s.getTouch(5).fingerId, 0);  // out of range: a default touch
    EXPECT_FALSE(s.getMouseButton(0));     // fingers are not the mouse
}

TEST(InputStateTest, TouchPhasesAndDeltas) {
    qv::InputState s;
    s.beginFrame();
    s.feed(finger(K::TouchDown, 2, 10, 10));
    s.feed(finger(K::TouchMove, 2, 12, 10));  // moves in the frame of the press stay Began
    EXPECT_EQ(s.getTouch(0).phase, qv::TouchPhase::Began);
    s.beginFrame();
    s.feed(finger(K::TouchMove, 2, 15, 14));
    s.feed(finger(K::TouchMove, 2, 16, 14));
    EXPECT_EQ(s.getTouch(0).phase, qv::TouchPhase::Moved);
    // The delta is summed over the frame, not taken from the last move. The finger ended the frame
    // before at (12, 10) and is now at (16, 14), which gives (4, 4).
    EXPECT_EQ(s.getTouch(0).deltaPosition, (qv::Vec2{4.f, 4.f}));
    s.beginFrame();
    s.feed(finger(K::TouchCancel, 2, 16, 14));
    // The cancelled touch can still be read in its own frame and is dropped by the next
    // beginFrame.
    EXPECT_EQ(s.getTouch(0).phase, qv::TouchPhase::Canceled);
    s.beginFrame();
    EXPECT_EQ(s.touchCount(), 0);
    s.feed(finger(K::TouchMove, 2, 1, 1));  // a finger that is not down is ignored
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_TRUE(s.pointerEvents().empty());
}

TEST(InputStateTest, OtherMouseButtonsAreTheirOwn) {
    qv::InputState s;
    s.beginFrame();
    qv::RawInput right;
    right.kind = K::PointerDown;
    right.id = 1;
    s.feed(right);
    EXPECT_TRUE(s.getMouseButtonDown(1));
    EXPECT_FALSE(s.getMouseButton(0));
    // Asking for a button that was never pressed simply gives false.
    EXPECT_FALSE(s.getMouseButton(7));
    EXPECT_TRUE(s.pointerEvents().empty());  // only the primary button drives the UI
}

TEST(ApplicationTest, DesktopUnlessOverridden) {
    EXPECT_EQ(qv::Application::platform(), qv::RuntimePlatform::Desktop);
    qv::Application::setPlatformOverride(qv::RuntimePlatform::Android);
    EXPECT_EQ(qv::Application::platform(), qv::RuntimePlatform::Android);
    // The override is shared by the whole process, so it is cleared here; otherwise later tests
    // would run as Android.
    qv::Application::clearPlatformOverride();
    EXPECT_EQ(qv::Application::platform(), qv::RuntimePlatform::Desktop);
}

TEST(KeyCodeTest, NamesRoundTrip) {
    for (int i = 1; i < static_cast<int>(qv::KeyCode::Count); ++i) {
        auto k = static_cast<qv::KeyCode>(i);
        // A key without a name, or with the name of another key, would come back as a different
        // code and fail here.
        EXPECT_EQ(qv::keyFromName(qv::keyName(k)), k);
    }
    // The recorder writes this key as "escape", so the name must be read with a capital as well.
    EXPECT_EQ(qv::keyFromName("Escape"), qv::KeyCode::Escape);
    EXPECT_EQ(qv::keyFromName("nope"), qv::KeyCode::None);
}
