/*
 * Drives the user-interface system with made-up pointer events and checks who receives them and
 * what the controls do in reply. A test builds elements on a canvas, lays them out for a screen
 * size, then calls press, move, release or tap, which go through pointer() into the shared
 * InputState and on to UiSystem::pollInput. Layout has to come before the pointer events, because
 * hits are tested against the laid-out rectangles. Points are screen pixels with the origin at the
 * bottom left.
 */
#include "UiFixture.h"

#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qv;

namespace {

/// Writes down every pointer event it receives.
class Recorder final : public Component, public PointerHandler {
    QV_COMPONENT(Recorder)
public:
    // Events are kept in order of arrival, so a test can compare the whole sequence at once,
    // including that "up" comes before "click".
    std::vector<std::string> events;
    std::vector<Vec2> deltas;
    void onPointerDown(const UiPointerEvent&) override { events.push_back("down"); }
    void onDrag(const UiPointerEvent& e) override {
        events.push_back("drag");
        deltas.push_back(e.delta);
    }
    void onPointerUp(const UiPointerEvent&) override { events.push_back("up"); }
    void onPointerClick(const UiPointerEvent&) override { events.push_back("click"); }
};

class PointerTest : public UiFixture {
protected:
    // The engine is given the address of the fixture's own InputState, so the state that pointer()
    // feeds is the one the tests query afterwards.
    PointerTest() { engine().provide<InputState>(&input); }

    /// One frame of pointer input through the user-interface system.
    void pointer(RawInput::Kind kind, Vec2 at) {
        // The order matters: beginFrame opens a new frame, feed puts the one event into it, and
        // pollInput then lets the user interface act on it. When a test looks at input, the
        // interface has already had its chance to claim the press.
        input.beginFrame();
        RawInput e;
        e.kind = kind;
        e.position = at;
        input.feed(e);
        ui.pollInput();
    }
    void press(Vec2 at) { pointer(RawInput::Kind::PointerDown, at); }
    void move(Vec2 at) { pointer(RawInput::Kind::PointerMove, at); }
    void release(Vec2 at) { pointer(RawInput::Kind::PointerUp, at); }
    // Takes two frames, one for the press and one for the release, both at the same point.
    void tap(Vec2 at) {
        press(at);
        release(at);
    }

    InputState input;
    UiSystem ui;
};

TEST_F(PointerTest, TheTopmostElementTakesThePoint) {
    // Built so that scene order alone would give the wrong answer: the high canvas comes first.
    GameObject* high = makeCanvas("High", 5);
    makeElement("Overlay", high, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {40.f, 40.f}});
    GameObject* low = makeCanvas("Low", 0);
    GameObject* back = makeElement("Back", low, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}});
    // BackChild spans x 1160 to 1360 and Front 1110 to 1310. The point at 1210 lies in both and
    // must give Front; 1330 lies past Front's edge, so BackChild is left, on top of its parent
    // Back.
    makeElement("BackChild", back, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.f, 0.f}, {200.f, 200.f}});
    makeElement("Front", low, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {250.f, 0.f}, {200.f, 200.f}});
    GameObject* label = makeElement("Label", low, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300.f, 0.f}, {200.f, 200.f}});
    // Label covers x 560 to 760 around the point at 660, so Back is found there just because the
    // label's raycastTarget is off.
    label->getComponent<Image>()->raycastTarget = false;
    makeElement("Hidden", low, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 300.f}, {200.f, 200.f}})->setActive(false);
    layoutFor(1920, 1080);

    struct Case {
        const char* where;
        Vec2 point;
        const char* expected;
    };
    const Case cases[] = {
        {"higher canvas over everything", {960.f, 540.f}, "Overlay"},
        {"later sibling over an earlier sibling's child", {1210.f, 540.f}, "Front"},
        {"child over its parent", {1330.f, 540.f}, "BackChild"},
        {"a non-raycast label lets the point through", {660.f, 540.f}, "Back"},
        {"an inactive element lets the point through", {960.f, 840.f}, "Back"},
    };
    for (const Case& c : cases) {
        // Back fills its canvas, so a hit is expected for each of these points and a null result
        // would be a failure, not a miss.
        GameObject* hit = UiSystem::raycast(c.point);
        ASSERT_NE(hit, nullptr) << c.where;
        EXPECT_EQ(hit->name(), c.expected) << c.where;
    }
}

TEST_F(PointerTest, APressOnAnElementNeverReachesTheWorld) {
    GameObject* canvas = makeCanvas();
    // Anchored and pivoted at the top-right corner, the button covers x 1820 to 1920 and y 980 to
    // 1080. The point 1900, 1060 is inside it and 500, 500 is on no element.
    makeElement("PauseButton", canvas, {{1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {100.f, 100.f}});
    layoutFor(1920, 1080);

    press({1900.f, 1060.f});
    EXPECT_FALSE(input.getMouseButtonDown(0));
    EXPECT_FALSE(input.getMouseButton(0));
    // The release is held back along with the press; otherwise the world would see a button go up
    // that never went down.
    release({1900.f, 1060.f});
    EXPECT_FALSE(input.getMouseButtonUp(0));

    press({500.f, 500.f});
    EXPECT_TRUE(input.getMouseButtonDown(0));
    release({500.f, 500.f});
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(PointerTest, PressDragAndReleaseGoToTheHandlerThePressBeganOn) {
    GameObject* canvas = makeCanvas();
    // The anchors stretch the region over the left half of the screen, x 0 to 960, so the move to
    // 1500 leaves it.
    GameObject* area = makeElement("TouchArea", canvas, {{0.f, 0.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}});
    auto* recorder = area->addComponent<Recorder>();
    layoutFor(1920, 1080);

    press({100.f, 100.f});
    move({150.f, 90.f});
    move({1500.f, 90.f});  // off the region: the drag still belongs to it
    release({1500.f, 90.f});
    // There is no "click" at the end because the release came outside the region; the tap below,
    // which stays inside, gets one after its "up".
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    ASSERT_EQ(recorder->deltas.size(), 2u);
    // A delta is measured from the previous event, not from the press: 150 - 100 = 50 and 90 - 100
    // = -10, then 1500 - 150 = 1350 with y unchanged.
    EXPECT_EQ(recorder->deltas[0], Vec2(50.f, -10.f));
    EXPECT_EQ(recorder->deltas[1], Vec2(1350.f, 0.f));

    recorder->events.clear();
    tap({300.f, 300.f});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerTest, APressOnALabelGoesToTheButtonAroundIt) {
    GameObject* canvas = makeCanvas();
    GameObject* button = makeElement("Restart", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300.f, 120.f}});
    auto* b = button->addComponent<Button>();
    GameObject* label = makeElement("Label", button, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}}, false);
    label->addComponent<Text>()->text = "RESTART";
    std::vector<int> order;
    b->onClick.addListener([&] { order.push_back(1); });
    b->onClick.addListener([&] { order.push_back(2); });
    layoutFor(1920, 1080);

    // Makes sure that the label is what the point hits. Without this the test could pass with the
    // button hit directly, and would say nothing about the event climbing from the label to its
    // parent.
    ASSERT_EQ(UiSystem::raycast({960.f, 540.f}), label);
    tap({960.f, 540.f});
    // Listeners run in the order in which they were added.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(PointerTest, AButtonClicksOnlyWhenReleasedOnItself) {
    GameObject* canvas = makeCanvas();
    GameObject* button = makeElement("Play", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300.f, 120.f}});
    auto* b = button->addComponent<Button>();
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    layoutFor(1920, 1080);

    press({960.f, 540.f});
    // The button spans x 810 to 1110 and y 480 to 600, so the press lands on it and the release at
    // 100, 100 does not. Letting go elsewhere cancels the click but must still put the normal
    // colour back.
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(button->getComponent<Image>()->tint(), b->pressedColor);
    release({100.f, 100.f});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getComponent<Image>()->tint(), b->normalColor);

    tap({960.f, 540.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ANonInteractableButtonIsGreyedAndBlocksClicksAndTheWorld) {
    GameObject* canvas = makeCanvas();
    GameObject* button = makeElement("Bonus", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300.f, 120.f}});
    auto* image = button->getComponent<Image>();
    image->color = Color(0.2f, 0.8f, 0.3f, 1.f);
    auto* b = button->addComponent<Button>();
    auto* amount = makeElement("Amount", button, {}, false)->addComponent<Text>();
    amount->color = Color(1.f, 0.9f, 0.2f, 1.f);
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    layoutFor(1920, 1080);

    b->interactable = false;  // set directly, the way game code does
    // Writing the field runs no code in the button, so a frame has to pass before the press for
    // the new state to take effect.
    step();
    press({960.f, 540.f});
    // A greyed button still takes the press, so a tap on it does not fall through to the world
    // behind.
    EXPECT_FALSE(input.getMouseButtonDown(0));
    release({960.f, 540.f});
    EXPECT_EQ(clicks, 0);
    // Calling click() from code is refused as well, not just a pointer click.
    b->click();
    EXPECT_EQ(clicks, 0);

    Color drawn = image->drawColor();
    EXPECT_LT(drawn.g, image->color.g);
    EXPECT_LT(drawn.a, 1.f);
    EXPECT_EQ(image->color, Color(0.2f, 0.8f, 0.3f, 1.f));  // its own colour is untouched
    // The label's own colour has red at 1 and blue at 0.2, so equal channels here mean that it is
    // drawn grey.
    Color label = amount->drawColor();
    EXPECT_FLOAT_EQ(label.r, label.b) << "the label inside loses its colour too";

    b->setInteractable(true);
    // This time no step() follows: the setter and one pointer frame are enough to bring the
    // colours of both the button and its label back.
    move({100.f, 100.f});  // off the button, so it does not show the mouse over it
    EXPECT_EQ(image->drawColor(), image->color);
    EXPECT_EQ(amount->drawColor(), amount->color);
    tap({960.f, 540.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AToggleFlipsOnClickAndTellsItsListeners) {
    GameObject* canvas = makeCanvas();
    GameObject* t = makeElement("Music", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.f, 100.f}});
    GameObject* check = makeElement("Check", t, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}});
    auto* toggle = t->addComponent<Toggle>();
    toggle->graphic = check->getComponent<Image>();
    std::vector<bool> heard;
    // Turning the toggle off also hides its graphic, which the first check below relies on.
    toggle->setIsOn(false);  // before subscribing: nobody hears it
    toggle->onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    layoutFor(1920, 1080);

    EXPECT_FALSE(check->getComponent<Image>()->enabled());
    tap({960.f, 540.f});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->getComponent<Image>()->enabled());
    // Puts the toggle back to off silently, so that the next tap turns it on again. Had this call
    // or the one after it raised an event, a false would stand between the two trues in heard.
    toggle->setIsOnWithoutNotify(false);
    toggle->setIsOn(false);  // no change, no event
    tap({960.f, 540.f});
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(PointerTest, ASliderFollowsThePointerWithinItsRange) {
    GameObject* canvas = makeCanvas();
    GameObject* s = makeElement("Volume", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400.f, 40.f}});
    GameObject* fill = makeElement("Fill", s, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}});
    auto* slider = s->addComponent<Slider>();
    slider->minValue = 0.f;
    slider->maxValue = 10.f;
    slider->fillRect = fill->getComponent<RectTransform>();
    std::vector<float> heard;
    slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });
    layoutFor(1920, 1080);

    press({860.f, 540.f});  // a quarter of the way along 760…1160
    // The slider is 400 wide around 960, so the press lies (860 - 760) / 400 = 0.25 along it, and
    // 0.25 of the range 0 to 10 is 2.5.
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    move({2000.f, 540.f});  // beyond the end: clamped
    release({2000.f, 540.f});
    EXPECT_FLOAT_EQ(slider->value(), 10.f);
    // The value changed after the last layout, so the fill has to be laid out again before its
    // width is measured. At the maximum it is as wide as the whole slider.
    layoutFor(1920, 1080);
    EXPECT_NEAR(screenRect(fill).width, 400.f, 0.01f);
    // One event for 2.5 and one for 10. The release at the same clamped place changes nothing and
    // so adds no third.
    ASSERT_EQ(heard.size(), 2u);
}

}  // namespace

namespace {

TEST_F(PointerTest, AButtonLightensUnderTheMouseAndDarkensWhilePressed) {
    GameObject* canvas = makeCanvas();
    GameObject* o = makeElement("Button", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200.f, 100.f}});
    auto* image = o->getComponent<Image>();
    image->color = Color{0.2f, 0.6f, 0.4f, 1.f};
    o->addComponent<Button>();
    layoutFor(1920, 1080);
    const Color normal = image->drawColor();
    // Adds up the three colour channels as drawn. At rest that is 0.2 + 0.6 + 0.4 = 1.2, so the
    // hovered button must come out above 1.35 and the pressed one below 1.05.
    auto brightness = [&] { return image->drawColor().r + image->drawColor().g + image->drawColor().b; };
    const float rest = normal.r + normal.g + normal.b;

    move({100.f, 100.f});  // the mouse is elsewhere
    EXPECT_FLOAT_EQ(brightness(), rest);
    move({960.f, 540.f});
    EXPECT_GT(brightness(), rest + 0.15f);
    EXPECT_EQ(image->drawColor().a, 1.f);
    press({960.f, 540.f});
    EXPECT_LT(brightness(), rest - 0.15f);
    release({960.f, 540.f});
    // The mouse is still over the button after the release, so the button returns to its lighter
    // hover look and not to rest.
    EXPECT_GT(brightness(), rest + 0.15f);
    move({100.f, 100.f});
    EXPECT_FLOAT_EQ(brightness(), rest);
}

TEST_F(PointerTest, FingersAloneHoverNothing) {
    GameObject* canvas = makeCanvas();
    // The button fills the canvas, so a hover left behind by the finger could not miss it. The
    // extra poll after the finger is lifted checks a frame with no new event.
    GameObject* o = makeElement("Button", canvas, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}});
    auto* button = o->addComponent<Button>();
    layoutFor(1920, 1080);
    pointer(RawInput::Kind::TouchDown, {960.f, 540.f});
    pointer(RawInput::Kind::TouchUp, {960.f, 540.f});
    ui.pollInput();
    EXPECT_FALSE(button->isHovered());
}

}  // namespace
