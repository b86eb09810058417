/*
 * Checks animation from JSON text to moving objects. AnimatorController::fromJson builds states,
 * transitions and clips, an Animator picks the state from its parameters, and the state's clip
 * writes values into the objects named by its curves' paths. Most tests call advance() with chosen
 * times to get exact numbers, while those about pausing and resource loading run whole frames with
 * step(). Clip sampling and the rejection of bad data are also tested without an Animator.
 */
#include "UiFixture.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/LoadReport.h"
#include "platform/content/PlatformRegistration.h"
#include "platform/content/ResourceFolder.h"
#include "platform/content/Resources.h"
#include "platform/scene/Time.h"
#include "support/TempFolder.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace qv;
using Json = nlohmann::json;

namespace {

/// The game canvas' controller: "StateInt" picks the panel; the pause panel slides in.
const char* kPanels = R"({
  "parameters": [ { "name": "StateInt", "type": "int" } ],
  "layers": [ { "name": "Base", "defaultState": "Begin",
    "states": [
      { "name": "Begin", "clip": { "curves": [
          { "path": "PlayPanel", "property": "active", "keys": [ { "t": 0, "v": 0 } ] },
          { "path": "PausePanel", "property": "active", "keys": [ { "t": 0, "v": 0 } ] } ] } },
      { "name": "Play", "clip": { "curves": [
          { "path": "PlayPanel", "property": "active", "keys": [ { "t": 0, "v": 1 } ] },
          { "path": "PausePanel", "property": "active", "keys": [ { "t": 0, "v": 0 } ] } ] } },
      { "name": "Pause", "clip": { "length": 0.5, "curves": [
          { "path": "PlayPanel", "property": "active", "keys": [ { "t": 0, "v": 0 } ] },
          { "path": "PausePanel", "property": "active", "keys": [ { "t": 0, "v": 1 } ] },
          { "path": "PausePanel", "property": "anchoredPosition.y",
            "keys": [ { "t": 0, "v": -1000 }, { "t": 0.5, "v": 0 } ] } ] } }
    ],
    "transitions": [
      { "from": "Any", "to": "Begin", "conditions": [ { "parameter": "StateInt", "mode": "equals", "value": 0 } ] },
      { "from": "Any", "to": "Play", "conditions": [ { "parameter": "StateInt", "mode": "equals", "value": 1 } ] },
      { "from": "Any", "to": "Pause", "conditions": [ { "parameter": "StateInt", "mode": "equals", "value": 2 } ] }
    ] } ] })";

// Throws if the text is not JSON at all, and returns null if it is JSON but not a valid
// controller. Suits controllers whose clips are written inline, as those in this file are.
std::shared_ptr<AnimatorController> controllerFrom(const char* text) {
    LoadReport report("test");
    return AnimatorController::fromJson(Json::parse(text), report, nullptr);
}

// Sets up a canvas with the two panels that kPanels moves. They must be direct children with
// exactly these names, because a curve finds its object by its path below the Animator's object.
class AnimatorTest : public UiFixture {
protected:
    AnimatorTest() {
        canvas = makeCanvas("UICanvas");
        playPanel = makeElement("PlayPanel", canvas);
        pausePanel = makeElement("PausePanel", canvas);
        animator = canvas->addComponent<Animator>();
        animator->setController(controllerFrom(kPanels));
    }
    GameObject* canvas;
    GameObject* playPanel;
    GameObject* pausePanel;
    Animator* animator;
};

TEST_F(AnimatorTest, TheIntegerParameterPicksThePanel) {
    ASSERT_NE(animator->controller.get(), nullptr);
    // No time passes, yet this enters the default state and applies its first keys, which switch
    // the panel off.
    animator->advance(0.f);
    EXPECT_TRUE(animator->isInState("Begin"));
    EXPECT_FALSE(playPanel->activeSelf());

    animator->setInteger("StateInt", 1);
    // One call both takes the transition and applies the new state's clip, so the panels never lag
    // a frame behind the parameter.
    animator->advance(1.f / 60.f);
    EXPECT_EQ(animator->currentStateName(), "Play");
    EXPECT_TRUE(playPanel->activeSelf());
    EXPECT_FALSE(pausePanel->activeSelf());

    animator->setInteger("StateInt", 2);
    animator->advance(1.f / 60.f);
    EXPECT_TRUE(animator->isInState("Pause"));
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_FALSE(playPanel->activeSelf());
    // The call that enters a state shows it at time 0. The sixtieth of a second is not spent on
    // the slide, so y is still on its first key.
    EXPECT_FLOAT_EQ(pausePanel->getComponent<RectTransform>()->anchoredPosition.y, -1000.f);

    // The transition from any state does not restart the state it already is in.
    animator->advance(0.25f);
    // 0.25 s of a 0.5 s clip is 0.5, and y is halfway from -1000 to 0. Had the transition fired
    // again, both would be back at their start.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(pausePanel->getComponent<RectTransform>()->anchoredPosition.y, -500.f, 1e-3f);
    animator->advance(10.f);
    // The normalised time of a state that does not loop keeps counting past 1, while the sampled
    // values stay at the end.
    EXPECT_GT(animator->normalizedTime(), 1.f);
    EXPECT_FLOAT_EQ(pausePanel->getComponent<RectTransform>()->anchoredPosition.y, 0.f);  // rests on its last key
    EXPECT_EQ(animator->getInteger("StateInt"), 2);
}

TEST_F(AnimatorTest, PlayJumpsToANormalisedTimeAndAppliesAtOnce) {
    // The start is a fraction of the clip and not seconds: 0.5 of 0.5 s is 0.25 s, where y is
    // -500. No advance() follows, so play() has to apply the clip itself.
    animator->play("Pause", -1, 0.5f);
    EXPECT_TRUE(animator->isInState("Pause"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    EXPECT_NEAR(pausePanel->getComponent<RectTransform>()->anchoredPosition.y, -500.f, 1e-3f);
    animator->play("Pause", -1, 2.f);  // past the end: the last frame holds
    EXPECT_FLOAT_EQ(pausePanel->getComponent<RectTransform>()->anchoredPosition.y, 0.f);

    // An unknown name is logged and the current state goes on.
    animator->play("NoSuchState");
    EXPECT_TRUE(animator->isInState("Pause"));
    EXPECT_TRUE(log().contains("no state \"NoSuchState\""));
}

TEST_F(AnimatorTest, ATriggerFiresOnceAndAnExitTimeReturns) {
    auto* a = makeElement("Coin", canvas)->addComponent<Animator>();
    a->setController(controllerFrom(R"({ "parameters": [ { "name": "Pop", "type": "trigger" } ],
      "layers": [ { "defaultState": "Idle", "states": [ { "name": "Idle" }, { "name": "Bounce", "clip": { "length": 1 } } ],
        "transitions": [ { "from": "Idle", "to": "Bounce", "conditions": [ { "parameter": "Pop", "mode": "if" } ] },
                         { "from": "Bounce", "to": "Idle", "exitTime": 1 } ] } ] })"));
    a->setTrigger("Pop");
    // Enters Bounce at time 0, whatever the size of the step.
    a->advance(0.1f);
    EXPECT_TRUE(a->isInState("Bounce"));
    a->advance(0.5f);
    EXPECT_TRUE(a->isInState("Bounce"));
    // Bounce has now run for 0.5 + 0.6 = 1.1 s. Its clip lasts 1 s, so the exit time of 1 has been
    // passed.
    a->advance(0.6f);
    EXPECT_TRUE(a->isInState("Idle"));  // the trigger was used up: no second bounce
    // A trigger that was still set would start Bounce again here.
    a->advance(0.1f);
    EXPECT_TRUE(a->isInState("Idle"));
}

TEST_F(AnimatorTest, WrongParametersAreLoggedAndChangeNothing) {
    animator->setBool("StateInt", true);  // an int, not a bool
    animator->setInteger("Missing", 3);
    // A refused write leaves the old value, and reading a parameter that does not exist gives 0.
    EXPECT_EQ(animator->getInteger("StateInt"), 0);
    EXPECT_EQ(animator->getInteger("Missing"), 0);
    EXPECT_TRUE(log().contains("no bool parameter \"StateInt\""));
    EXPECT_TRUE(log().contains("no int parameter \"Missing\""));
}

TEST_F(AnimatorTest, WithoutAControllerPlayingIsLoggedOnceAndChangesNothing) {
    GameObject* cover = GameObject::create("Cover");
    auto* a = cover->addComponent<Animator>();
    // Calls play() in each frame, as a script that drives a cover by hand would. The missing
    // controller may be logged once, not thirty times.
    for (int frame = 0; frame < 30; ++frame) {
        a->play("Play", -1, frame / 30.f);
        step();
    }
    EXPECT_EQ(log().count("[ui] Animator on \"Cover\": no controller to play \"Play\""), 1) << log().text();
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
    EXPECT_EQ(a->layerCount(), 0);
}

TEST_F(AnimatorTest, UnscaledAnimatorsKeepMovingWhileTheGameIsPaused) {
    GameObject* other = makeCanvas("Other");
    // This canvas has no PlayPanel, so the curves for that path have no object to act on and the
    // Animator has to cope with that.
    makeElement("PausePanel", other);
    auto* scaled = other->addComponent<Animator>();
    scaled->setController(controllerFrom(kPanels));
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    animator->setInteger("StateInt", 2);
    scaled->setInteger("StateInt", 2);
    // Puts both animators into Pause at time 0 before the game stops, so that any later difference
    // comes from the clock they follow.
    animator->advance(0.f);
    scaled->advance(0.f);

    Time::setTimeScale(0.f);
    step(15);  // a quarter of a second of real time
    // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s clip. The tolerance is wide because the
    // time is summed over frames.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.f);
    // The scale was set through a static call and not on one animator, so it is put back to
    // normal.
    Time::setTimeScale(1.f);
}

class AnimationClipTest : public UiFixture {};

TEST_F(AnimationClipTest, SamplesPositionScaleColourAndActiveAtKeyTimes) {
    // An empty path means the object the clip is applied to, and "Panel/Title" goes down two
    // levels. A colour with three numbers gets an alpha of 1, as the first key shows.
    const char* text = R"({ "curves": [
        { "path": "", "property": "localPosition", "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 1, "v": [10, 20, 0] } ] },
        { "path": "Panel/Title", "property": "localScale.x",
          "keys": [ { "t": 0, "v": 1, "ease": "step" }, { "t": 0.5, "v": 2 } ] },
        { "path": "Panel/Title", "property": "color", "keys": [ { "t": 0, "v": [1, 1, 1] }, { "t": 1, "v": [1, 0, 0, 0] } ] },
        { "path": "Panel", "property": "active", "keys": [ { "t": 0, "v": 1 }, { "t": 0.75, "v": 0 } ] },
        { "path": "Panel/Title", "property": "anchoredPosition",
          "keys": [ { "t": 0, "v": [0, -100], "ease": "easeOut" }, { "t": 1, "v": [0, 0] } ] }
    ] })";
    LoadReport report("test");
    auto clip = AnimationClip::fromJson(Json::parse(text), report);
    ASSERT_NE(clip, nullptr);
    // The text gives no length, so it comes from the latest key, at 1 s.
    EXPECT_FLOAT_EQ(clip->length, 1.f);

    GameObject* root = GameObject::create("Root");
    GameObject* panel = makeElement("Panel", root);
    GameObject* title = makeElement("Title", panel);
    auto* image = title->getComponent<Image>();

    struct Case {
        float t;
        Vec3 position;
        float scaleX;
        Color colour;
        bool panelActive;
        float titleY;
    };
    // At 0.25 s the position is a quarter of the way, 2.5 and 5. The stepped scale holds 1 until
    // its key at 0.5, and green is 1 - 0.25 = 0.75. The easeOut curve is quadratic: -100 x 0.75 x
    // 0.75 = -56.25. The active flag is not blended but stays on until its key at 0.75. A time of
    // 3 s gives the same as the last key.
    const Case cases[] = {
        {0.f, {0.f, 0.f, 0.f}, 1.f, {1.f, 1.f, 1.f, 1.f}, true, -100.f},
        {0.25f, {2.5f, 5.f, 0.f}, 1.f, {1.f, 0.75f, 0.75f, 0.75f}, true, -56.25f},
        {0.5f, {5.f, 10.f, 0.f}, 2.f, {1.f, 0.5f, 0.5f, 0.5f}, true, -25.f},
        {0.75f, {7.5f, 15.f, 0.f}, 2.f, {1.f, 0.25f, 0.25f, 0.25f}, false, -6.25f},
        {1.f, {10.f, 20.f, 0.f}, 2.f, {1.f, 0.f, 0.f, 0.f}, false, 0.f},
        {3.f, {10.f, 20.f, 0.f}, 2.f, {1.f, 0.f, 0.f, 0.f}, false, 0.f},
    };
    for (const Case& c : cases) {
        // The time is in seconds. From 0.75 on the panel is inactive, and the title below it must
        // still be found and moved.
        clip->apply(*root, c.t);
        Vec3 p = root->transform().localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << "t " << c.t;
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << "t " << c.t;
        EXPECT_FLOAT_EQ(title->transform().localScale().x, c.scaleX) << "t " << c.t;
        EXPECT_FLOAT_EQ(title->transform().localScale().y, 1.f) << "one channel leaves the others alone";
        EXPECT_NEAR(image->color.g, c.colour.g, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(image->color.a, c.colour.a, 1e-5f) << "t " << c.t;
        EXPECT_EQ(panel->activeSelf(), c.panelActive) << "t " << c.t;
        EXPECT_NEAR(title->getComponent<RectTransform>()->anchoredPosition.y, c.titleY, 1e-3f) << "t " << c.t;
    }
}

TEST_F(AnimationClipTest, ALoopingStateWraps) {
    // With no defaultState the only state is the one entered, and a curve without a path acts on
    // the Animator's own object.
    auto controller = controllerFrom(R"({ "layers": [ { "states": [ { "name": "Spin", "clip": { "loop": true,
        "curves": [ { "property": "localRotation", "keys": [ { "t": 0, "v": 0 }, { "t": 2, "v": 360 } ] } ] } } ] } ] })");
    ASSERT_NE(controller, nullptr);
    GameObject* o = GameObject::create("Coin");
    auto* a = o->addComponent<Animator>();
    a->setController(controller);
    a->advance(2.5f);
    // The clip is 2 s long, so 2.5 s wraps to 0.5 s, a quarter of the turn to 360. The normalised
    // time below is not wrapped and reads 2.5 / 2 = 1.25.
    EXPECT_NEAR(o->transform().localRotation(), 90.f, 1e-3f);
    EXPECT_NEAR(a->normalizedTime(), 1.25f, 1e-5f);
    // A NaN from code (a time worked out as 0 / 0) wraps to NaN: the state shows its first frame.
    a->play("Spin", -1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(o->transform().localRotation(), 0.f);
}

TEST(AnimationClipSampleTest, ATimeThatIsNotFiniteTakesAnEndKey) {
    AnimationClip::Curve curve;
    curve.property = AnimationClip::Property::LocalRotation;
    curve.keys = {{0.f, {5.f}}, {1.f, {7.f}}};
    struct Case {
        float seconds;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Comparisons with NaN are false, so a search for the surrounding keys cannot place it. It
    // takes the first key's value, as minus infinity does, while plus infinity takes the last. The
    // plain time 0.5 lies midway between 5 and 7.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 5.f}, {-inf, 5.f}, {inf, 7.f}, {0.5f, 6.f}};
    // A rotation is a single number, so only the first element of the sample counts.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AnimationClip::sample(curve, c.seconds)[0], c.value) << c.seconds;
}

TEST(AnimatorControllerTest, BadDataIsReportedNotThrown) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    // Each text is valid JSON with one mistake in its meaning, paired with a part of the message
    // it must cause. The speed 1e39 fits a double but is beyond the largest float, about 3.4e38,
    // so it turns infinite when narrowed.
    const Case cases[] = {
        {"no layers", R"({ "parameters": [] })", "at least one layer"},
        {"speed as text", R"({ "layers": [ { "states": [ { "name": "A", "speed": "fast" } ] } ] })", "malformed"},
        {"unknown property", R"({ "layers": [ { "states": [ { "name": "A", "clip": { "curves": [
            { "property": "wobble", "keys": [ { "t": 0, "v": 1 } ] } ] } } ] } ] })", "unknown or missing property"},
        {"wrong value width", R"({ "layers": [ { "states": [ { "name": "A", "clip": { "curves": [
            { "property": "localScale", "keys": [ { "t": 0, "v": [1, 2] } ] } ] } } ] } ] })", "expected 3 number(s)"},
        {"transition to nowhere", R"({ "layers": [ { "states": [ { "name": "A" } ],
            "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] } ] })", "must name states"},
        {"bool mode on an int", R"({ "parameters": [ { "name": "StateInt", "type": "int" } ],
            "layers": [ { "states": [ { "name": "A" } ], "transitions": [ { "from": "Any", "to": "A",
            "conditions": [ { "parameter": "StateInt", "mode": "if" } ] } ] } ] })", "does not fit"},
        {"infinite speed", R"({ "layers": [ { "states": [ { "name": "A", "speed": 1e39 } ] } ] })",
         "must be a finite number"},
        {"a transition that never fires", R"({ "layers": [ { "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B" } ] } ] })", "conditions or an exit time"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // checks.
        Log::Capture log;
        LoadReport report("anim/Broken.controller.json");
        EXPECT_EQ(AnimatorController::fromJson(Json::parse(c.json), report, nullptr), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.message)) << c.name << ": " << log.text();
        // The name given to the report has to appear in the log, so that a content author can tell
        // which file is wrong.
        EXPECT_TRUE(log.contains("anim/Broken.controller.json")) << c.name;
    }
}

TEST_F(AnimationClipTest, ControllersLoadFromTheResourceFolderWithTheirClips) {
    TempFolder content;
    // The folder is opened at the content root, but asset names start below "resources".
    // "anim/Remove.anim.json" inside the controller is therefore this directory's file and not a
    // path relative to the controller.
    std::filesystem::create_directories(content / "resources/anim");
    std::ofstream(content / "resources/anim/Remove.anim.json")
        << R"({ "length": 0.5, "curves": [ { "property": "localScale", "keys": [ { "t": 0, "v": [1, 1, 1] },
              { "t": 0.5, "v": [0, 0, 1] } ] }, { "property": "active", "keys": [ { "t": 0, "v": 1 }, { "t": 0.5, "v": 0 } ] } ] })";
    std::ofstream(content / "resources/anim/Point.controller.json")
        << R"({ "parameters": [ { "name": "Remove", "type": "bool" } ],
              "layers": [ { "defaultState": "Idle", "states": [ { "name": "Idle" }, { "name": "Remove", "clip": "anim/Remove.anim.json" } ],
              "transitions": [ { "from": "Idle", "to": "Remove", "conditions": [ { "parameter": "Remove", "mode": "if" } ] } ] } ] })";
    registerUiComponents(ComponentRegistry::global());
    ResourceFolder folder(content.path().string());
    // Resources::load reads through the folder the engine was given, so this has to come before
    // the load.
    engine().provide<qv::ResourceFolder>(&folder);

    auto controller = Resources::load<AnimatorController>("anim/Point.controller.json");
    ASSERT_TRUE(controller);
    GameObject* point = GameObject::create("point");
    auto* a = point->addComponent<Animator>();
    a->controller = controller;
    // The controller was assigned to the field and not through setController, so a frame runs
    // before its parameter is set.
    step();
    a->setBool("Remove", true);
    step(15);
    EXPECT_TRUE(a->isInState("Remove"));
    // 15 frames are 0.25 s of the 0.5 s shrink, which brings the scale to about 0.5. The limit of
    // 0.6 leaves room for the frame spent on entering the state.
    EXPECT_LT(point->transform().localScale().x, 0.6f);
    // Makes 45 frames or 0.75 s in all, well past the key at 0.5 s that switches the object off.
    step(30);
    EXPECT_FALSE(point->activeSelf());  // the clip switched the collectible off
}

}  // namespace
