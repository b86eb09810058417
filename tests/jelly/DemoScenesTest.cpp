#include "Runtime.h"
#include "jelly/Controls.h"
#include "jelly/Demo0.h"
#include "jelly/Demo1.h"
#include "jelly/JellyObject.h"
#include "jelly/SwitchScenes.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

/// Keys held over frame ranges: each key goes down at `from` and up at `to`.
class HeldKeys final : public qv::InputSource {
public:
    // Frames are those passed to poll. The end must come after the start: with both on the same
    // frame only the KeyDown would be sent.
    struct Hold {
        qv::KeyCode key;
        int from, to;
    };
    explicit HeldKeys(std::vector<Hold> holds) : holds_(std::move(holds)) {}
    void poll(int frame, qv::InputState& into) override {
        for (const Hold& h : holds_) {
            // Events are sent only on the two edges. In between, the input state has to remember
            // that the key is down, as it would with a real keyboard.
            if (frame != h.from && frame != h.to) continue;
            qv::RawInput e;
            e.kind = frame == h.from ? qv::RawInput::Kind::KeyDown : qv::RawInput::Kind::KeyUp;
            e.key = h.key;
            into.feed(e);
        }
    }

private:
    std::vector<Hold> holds_;
};

/// One of the demonstration scenes from the game's own content, headless, with the standard
/// backends (physics, input, user interface).
class DemoScene {
public:
    explicit DemoScene(const std::string& scene, std::vector<HeldKeys::Hold> keys = {}) : keys_(std::move(keys)) {
        game_.backends.input->addSource(&keys_);
        ok = game_.runtime.startScene(scene);
    }
    void run(int frames) { game_.runtime.run(frames); }
    template <class T>
    T& only() {
        T* t = qv::findObjectOfType<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }

    /// Presses on `from`, drags to `to` over a few frames and lets go there (screen pixels).
    void drag(qv::Vec2 from, qv::Vec2 to) {
        game_.input.pointer(qv::RawInput::Kind::PointerDown, from);
        run(1);
        for (int i = 1; i <= 5; ++i) {
            game_.input.pointer(qv::RawInput::Kind::PointerMove, from + (to - from) * (i / 5.f));
            run(1);
        }
        game_.input.pointer(qv::RawInput::Kind::PointerUp, to);
        run(1);
    }

    // A constructor cannot use ASSERT, which returns from its function, so the outcome is kept
    // here and each test asserts it before going on.
    bool ok = false;

private:
    HeldKeys keys_;
    HeadlessGame game_{HeadlessGame::options(1)};
};

TEST(ControlsTest, TheArrowsPushSidewaysWhileHeldAndUpPushesOncePerPress) {
    using K = qv::KeyCode;
    // The ball rests by frame 60; keys from then on.
    struct Case {
        const char* name;
        std::vector<HeldKeys::Hold> keys;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"right", {{K::Right, 60, 90}}},
        {"left", {{K::Left, 60, 90}}},
        {"both", {{K::Right, 60, 90}, {K::Left, 60, 90}}},
        {"up tapped", {{K::Up, 60, 61}}},
        {"up held", {{K::Up, 60, 120}}},
    };
    std::map<std::string, qv::Vec2> at;  // where the body is 30 frames after the keys went down
    // Each case plays in its own world from the same start, so a difference in the end position
    // comes from the keys alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoScene demo("JellyDemoPush", c.keys);
        ASSERT_TRUE(demo.ok);
        // The keys go down at frame 60, so the 90th frame is 30 frames into the push. The "up
        // held" key is still down at that point.
        demo.run(90);
        at[c.name] = demo.only<Controls>().gameObject().getComponent<qv::Rigidbody2D>()->position();
    }
    EXPECT_GT(at["right"].x, at["nothing"].x + 0.5f);
    EXPECT_LT(at["left"].x, at["nothing"].x - 0.5f);
    // Left and right held together cancel out, so the ball ends where it would have without any
    // key.
    EXPECT_NEAR(at["both"].x, at["nothing"].x, 1e-3f);
    EXPECT_GT(at["up tapped"].y, at["nothing"].y + 1.f);
    // Exact equality is meant: holding the key adds nothing after the first push, and two runs
    // with equal pushes give the same position.
    EXPECT_EQ(at["up held"].y, at["up tapped"].y);
}

// Pixels across the jelly's ring of points (their colliders included), as the camera shows it.
float shownWidth(const JellyObject& jelly) {
    float left = 1e9f, right = -1e9f;
    for (const auto& p : jelly.points()) {
        const float x = p->transform().position().x;
        const float r = p->getComponent<qv::CircleCollider2D>()->radius() * p->transform().lossyScale().x;
        left = std::min(left, x - r);
        right = std::max(right, x + r);
    }
    const qv::Camera& camera = *qv::Camera::main();
    return camera.worldToScreenPoint({right, 0.f, 0.f}).x - camera.worldToScreenPoint({left, 0.f, 0.f}).x;
}

TEST(Demo0Test, GrowAndShrinkStopAtTheirBoundsAndGreyTheButtonThere) {
    DemoScene demo("JellyDemoLook");
    ASSERT_TRUE(demo.ok);
    demo.run(2);
    Demo0& d = demo.only<Demo0>();
    // The class's own bounds, with their single-precision steps.
    const Demo0 defaults;
    d.MinSize = defaults.MinSize;
    d.MaxSize = defaults.MaxSize;
    ASSERT_EQ(d.Size, 1.f);
    for (int i = 0; i < 7; ++i) d.Shrink();
    EXPECT_TRUE(d.Minus->interactable);
    d.Shrink();
    EXPECT_EQ(d.Size, 0.2f);  // the 8th
    EXPECT_FALSE(d.Minus->interactable);
    EXPECT_TRUE(d.Plus->interactable);

    d.Grow();  // below the grow's own floor it jumps to it
    EXPECT_EQ(d.Size, 0.5f);
    EXPECT_TRUE(d.Minus->interactable);

    d.Size = 1.f;
    for (int i = 0; i < 20; ++i) d.Grow();
    EXPECT_LT(d.Size, 3.f);  // 2.9999993: twenty tenths fall short in single precision
    EXPECT_TRUE(d.Plus->interactable);
    d.Grow();
    EXPECT_EQ(d.Size, 3.f);  // the 21st
    EXPECT_FALSE(d.Plus->interactable);
    demo.run(2);
    // The jelly was rebuilt at the new size.
    EXPECT_NEAR(d.thisJellyObject->transform().localScale().x, 3.f, 1e-4f);
}

// In the lab the buttons, pressed as far as they go, keep the jelly a ball to look at: not a
// speck of a few pixels, not wider than the room left of the panel (the drawn jelly grows with
// the square of its size).
TEST(Demo0Test, TheLabsSizeButtonsKeepTheJellyBetweenABallAndThePanel) {
    DemoScene demo("JellyDemoLook");
    ASSERT_TRUE(demo.ok);
    demo.run(2);
    Demo0& d = demo.only<Demo0>();
    const JellyObject& jelly = *d.thisJellyObject;
    const float normal = shownWidth(jelly);
    const struct {
        const char* name;
        qv::Button* button;
        float atLeast, atMost;
    } cases[] = {{"smallest", d.Minus.get(), 30.f, normal}, {"largest", d.Plus.get(), normal, 400.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int press = 0; press < 40 && c.button->interactable; ++press) c.button->click();
        EXPECT_FALSE(c.button->interactable);
        demo.run(2);
        EXPECT_GE(shownWidth(jelly), c.atLeast);
        EXPECT_LE(shownWidth(jelly), c.atMost);
    }
}

TEST(Demo0Test, TheSlidersDriveTheJellysMaterialUnderThePlayersWords) {
    DemoScene demo("JellyDemoLook");
    ASSERT_TRUE(demo.ok);
    demo.run(2);
    Demo0& d = demo.only<Demo0>();
    qv::Material* shared = d.thisJellyObject->gameObject().getComponent<qv::MeshRenderer>()->sharedMaterial();
    ASSERT_EQ(shared, d.JellyObjectMaterial.get());
    // Start applied the sliders' first values.
    EXPECT_EQ(shared->getColor("_Color"), d.colors.Evaluate(d.ColorSlider->value()));

    d.ColorSlider->setValue(0.7f);
    d.LightnessSlider->setValue(-0.4f);
    d.DistortionSlider->setValue(0.6f);
    const qv::Color c = d.colors.Evaluate(0.7f);
    EXPECT_EQ(shared->getColor("_Color"), c);
    EXPECT_EQ(d.ColorHandle->color, c);
    EXPECT_EQ(d.ColorFill->color, c);
    EXPECT_EQ(shared->getFloat("_Lightness"), -0.4f);
    EXPECT_EQ(shared->getFloat("_Distortion"), 0.6f);

    // The sliders are captioned for the player; the material's property names stay in code.
    std::set<std::string> labels;
    for (qv::Text* t : qv::findObjectsOfType<qv::Text>()) {
        labels.insert(t->text);
        EXPECT_EQ(t->text.find('_'), std::string::npos) << t->text;
        EXPECT_EQ(t->text.find("shader"), std::string::npos) << t->text;
    }
    for (const char* caption : {"Colour", "Lightness", "Wobble", "Size"}) EXPECT_TRUE(labels.count(caption)) << caption;
}

TEST(Demo1Test, TheForceSliderAndTheTwoTogglesSetThePullerAndSticking) {
    DemoScene demo("JellyDemoFling");
    ASSERT_TRUE(demo.ok);
    demo.run(2);
    Demo1& d = demo.only<Demo1>();
    // The puller must already agree with the slider before anyone touches it, so the first fling
    // uses the value on display.
    EXPECT_EQ(d.JOP->forceMultiplier, d.ForceSlider->value());
    EXPECT_TRUE(d.JOS->enabled());
    EXPECT_TRUE(d.JOP->AllowOnlyOnGroundOrStuck);

    d.ForceSlider->setValue(900.f);
    d.StickyToggle->setIsOn(false);
    d.AOOGToggle->setIsOn(false);
    EXPECT_EQ(d.JOP->forceMultiplier, 900.f);
    EXPECT_FALSE(d.JOS->enabled());
    EXPECT_FALSE(d.JOP->AllowOnlyOnGroundOrStuck);
    // Switching back on proves that the toggle works both ways and does not just disable sticking
    // once.
    d.StickyToggle->setIsOn(true);
    EXPECT_TRUE(d.JOS->enabled());
}

// The lab's fling scene at its own settings ("Only on ground or stuck" ticked): the jelly at
// rest on the ground is pulled back with the pointer and flies off the other way. Its ground
// sense is the game's own, which the puller asks; with the plain one every pull was dropped.
TEST(Demo1Test, TheJellyRestingOnTheGroundFlingsAtTheScenesDefaults) {
    DemoScene demo("JellyDemoFling");
    ASSERT_TRUE(demo.ok);
    demo.run(90);  // dropped on to the ground and settled
    Demo1& d = demo.only<Demo1>();
    ASSERT_TRUE(d.AOOGToggle->isOn());
    auto& body = *d.JOP->gameObject().getComponent<qv::Rigidbody2D>();
    const qv::Vec2 rest = body.position();
    qv::Camera& camera = *qv::Camera::main();
    const qv::Vec3 on = camera.worldToScreenPoint({rest.x, rest.y, 0.f});
    const qv::Vec3 back = camera.worldToScreenPoint({rest.x - 3.5f, rest.y - 1.5f, 0.f});
    demo.drag({on.x, on.y}, {back.x, back.y});
    float highest = rest.y;
    for (int frame = 0; frame < 60; ++frame) {
        demo.run(1);
        highest = std::max(highest, body.position().y);
    }
    // Across the floor in an arc and on to the sticky wall, where it hangs.
    EXPECT_GT(highest, rest.y + 0.4f);
    EXPECT_GT(body.position().x, rest.x + 3.f);
    EXPECT_TRUE(d.JOS->isStuck());
}

TEST(SwitchScenesTest, EachDemoMarksItsOwnTabAndTheOthersLeadToTheirScenes) {
    const std::map<std::string, std::string> target{
        {"PushButton", "JellyDemoPush"}, {"LookButton", "JellyDemoLook"}, {"FlingButton", "JellyDemoFling"}, {"MenuButton", "Main"}};
    for (const char* scene : {"JellyDemoPush", "JellyDemoLook", "JellyDemoFling"}) {
        SCOPED_TRACE(scene);
        DemoScene demo(scene);
        ASSERT_TRUE(demo.ok);
        demo.run(2);
        std::vector<JellyObjectDemo::SwitchScenes*> buttons = qv::findObjectsOfType<JellyObjectDemo::SwitchScenes>();
        ASSERT_EQ(buttons.size(), target.size());
        for (JellyObjectDemo::SwitchScenes* b : buttons) {
            const std::string& name = b->gameObject().name();
            ASSERT_TRUE(target.count(name)) << name;
            EXPECT_EQ(qv::SceneManager::sceneList().at(b->sceneNum), target.at(name)) << name;
            EXPECT_EQ(b->gameObject().getComponent<qv::Button>()->interactable, target.at(name) != scene) << name;
            // The open scene's tab is drawn chosen, in its colours and set apart from the others,
            // not greyed as if out of use.
            const qv::Image& tab = *b->gameObject().getComponent<qv::Image>();
            const qv::Text& label = *b->transform().find("Label")->gameObject().getComponent<qv::Text>();
            EXPECT_FALSE(tab.greyed()) << name;
            EXPECT_FALSE(label.greyed()) << name;
            if (target.at(name) == scene) {
                EXPECT_NE(tab.drawColor(), tab.color) << name;
            }
        }
    }
}

TEST(SwitchScenesTest, APressLoadsTheSceneByIndexOrLogsWhyItCannot) {
    DemoScene demo("JellyDemoPush");
    ASSERT_TRUE(demo.ok);
    demo.run(2);
    JellyObjectDemo::SwitchScenes& button = *qv::findObjectsOfType<JellyObjectDemo::SwitchScenes>().front();
    const struct {
        int sceneNum;
        // The two nearest indices outside the list: -1 lies just before the first scene, and the
        // scene count just past the last.
        const char* error;
    } refused[] = {{-1, "no negative scenes"}, {qv::SceneManager::sceneCount(), "scene doesn't exist"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.sceneNum);
        // A new capture for each case, so the count of 1 covers this press alone.
        qv::Log::Capture log;
        button.sceneNum = c.sceneNum;
        button.Press();
        // A load would need a frame to show, so one is run before checking that the scene has not
        // changed.
        demo.run(1);
        EXPECT_EQ(log.count(c.error), 1);
        EXPECT_EQ(qv::SceneManager::activeSceneName(), "JellyDemoPush");
    }
    const std::vector<std::string>& list = qv::SceneManager::sceneList();
    // The index is found by name, so the test does not depend on the order of the list. If the
    // scene were missing, the search would give the list's size and the ASSERT below would stop
    // the test.
    const int look = static_cast<int>(std::find(list.begin(), list.end(), "JellyDemoLook") - list.begin());
    ASSERT_LT(look, qv::SceneManager::sceneCount());
    // Any of the buttons will do, since the target is set here and Press goes by sceneNum.
    qv::findObjectsOfType<JellyObjectDemo::SwitchScenes>().front()->sceneNum = look;
    qv::findObjectsOfType<JellyObjectDemo::SwitchScenes>().front()->Press();
    // One frame is enough here: this way of switching has no cover to wait for, unlike the menu's
    // button.
    demo.run(1);
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "JellyDemoLook");
}

}  // namespace

namespace {

TEST(SwitchScenesTest, TheMenusJellyLabButtonOpensTheFirstDemo) {
    DemoScene menu("Main");
    ASSERT_TRUE(menu.ok);
    menu.run(2);
    qv::GameObject* button = qv::find("DemosButton");
    ASSERT_NE(button, nullptr);
    // Goes through the button's own click, so what the menu has attached to it is tested too, not
    // just the loading of a scene.
    button->getComponent<qv::Button>()->click();
    menu.run(180);  // the scene switcher's cover closes, the scene loads, the cover opens
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "JellyDemoPush");
}

}  // namespace
