#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GoToSceneButton.h"
#include "core/SettingsKeys.h"
#include "flow/SceneSwitcher.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/services/BannerStrip.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/Screen.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class SceneSwitcherTest : public GameFixture {
protected:
    /// Frames run until the scene of that name is running (at most limit), or -1.
    int framesUntil(const std::string& name, int limit = 200) {
        // Counts frames after the call that began the change. The scene asked for must not be
        // running already, or the answer is 1.
        for (int frame = 1; frame <= limit; ++frame) {
            step(1);
            if (qv::SceneManager::activeSceneName() == name) return frame;
        }
        return -1;
    }
};

TEST_F(SceneSwitcherTest, TheWholeCoverLoadsTheSceneAtTheFiftyFirstStep) {
    loadScene("Main");
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    EXPECT_EQ(switcher->gameObject().name(), "SceneSwitcher");
    EXPECT_EQ(switcher->sceneName(), "Main");

    switcher->ChangeScene("Game");  // step 1 runs in the call, one more each frame
    EXPECT_EQ(framesUntil("Game"), 50);
    // Each step adds 0.01, so the 51 steps taken make 0.51.
    EXPECT_NEAR(switcher->percent(), 0.51f, 1e-5f);
    // The one object that survives: the same switcher serves the new scene.
    EXPECT_EQ(SceneSwitcher::Instance(), switcher);
}

TEST_F(SceneSwitcherTest, StartingCoveredLoadsInTheFirstStep) {
    loadScene("Main");
    SceneSwitcher::Instance()->ChangeScene("Game", {10.f, 10.f, 0.f}, false);
    EXPECT_EQ(framesUntil("Game"), 1);
}

TEST_F(SceneSwitcherTest, ASecondChangeWinsAndTheFirstSceneNeverLoads) {
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    switcher->ChangeScene("Main");
    step(10);
    // Ten frames in, the first cover is still closing and its load has not been asked for.
    switcher->ChangeScene("Game");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 120; ++frame) {
        step(1);
        // Noted after every frame, so that even a brief visit to "Main" would be caught.
        seen.push_back(qv::SceneManager::activeSceneName());
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Main"), 0);
    EXPECT_EQ(seen.back(), "Game");
}

TEST_F(SceneSwitcherTest, ALoadEndsThePauseAndTheSettingsAreSavedFirst) {
    loadScene("Game");
    qv::Time::setTimeScale(0.f);
    settings->setInt("points", 7);
    // The value is in memory only so far, so finding it on disk below proves that ChangeScene
    // saved it.
    ASSERT_FALSE(savedSettings().hasKey("points"));

    SceneSwitcher::Instance()->ChangeScene("Game");
    EXPECT_EQ(savedSettings().getInt("points"), 7);
    step(50);  // the routine counts frames, so it also runs while paused
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
}

TEST_F(SceneSwitcherTest, WithoutSavingBeforeTheSwitchNothingIsWritten) {
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    switcher->savePPBeforeSwitch = false;
    settings->setInt("points", 7);
    switcher->ChangeScene("Main");
    EXPECT_FALSE(savedSettings().hasKey("points"));
}

TEST_F(SceneSwitcherTest, ASwitcherPlacedInALaterSceneRemovesItself) {
    SceneSwitcher* first = SceneSwitcher::Instance();
    loadScene("Main");
    qv::GameObject* placed = qv::GameObject::create("SceneSwitcher");
    placed->addComponent<SceneSwitcher>();
    // The object may be destroyed during the step, so it is watched through a handle and not
    // through the pointer.
    qv::Handle<qv::GameObject> placedHandle = placed;
    step(1);
    EXPECT_FALSE(placedHandle);
    EXPECT_EQ(SceneSwitcher::Instance(), first);
}

TEST_F(SceneSwitcherTest, AButtonStartsTheCoverWhereItShowsOnScreen) {
    loadScene("Main");
    qv::GameObject* camera = qv::GameObject::create("Main Camera");
    camera->setTag("MainCamera");
    // Off the origin, so projecting the button's position as a world point would not give (400,
    // 300). On a canvas the position already is in pixels and must be used as it stands.
    camera->transform().setPosition({3.f, 2.f, -10.f});
    camera->addComponent<qv::Camera>();
    qv::GameObject* canvas = qv::GameObject::create("Menu");
    canvas->addComponent<qv::Canvas>();
    qv::GameObject* play = qv::GameObject::create("PlayButton");
    play->transform().setParent(&canvas->transform());
    play->transform().setPosition({400.f, 300.f, 0.f});  // screen pixels, as the layout places it
    auto* button = play->addComponent<qv::Button>();
    play->addComponent<GoToSceneButton>()->SceneName = "Game";

    // No frame has run since the component was added, so the button must already be bound.
    button->click();
    qv::Transform* image = SceneSwitcher::Instance()->transform().find("Image");
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->position().x, 400.f, 0.01f);
    EXPECT_NEAR(image->position().y, 300.f, 0.01f);
    EXPECT_EQ(framesUntil("Game"), 50);
}

TEST_F(SceneSwitcherTest, ASceneThatCannotLoadLeavesTheSceneRunningAtFullSpeedAndTheCoverOpens) {
    loadScene("Main");
    qv::Time::setTimeScale(0.f);
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    switcher->ChangeScene("Nowhere");
    // With the step inside the call this makes 50, one short of the load, so time still stands
    // still.
    step(49);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
    step(1);  // the 51st step asks for the load, which fails
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    // These bring the count to 111 steps, enough to pass the end at 1.
    step(60);
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    EXPECT_GT(switcher->percent(), 1.f);  // past the end: the cover has opened again
    // The name last asked for is kept even though that scene never ran.
    EXPECT_EQ(switcher->sceneName(), "Nowhere");
}

}  // namespace

namespace {

// The closing cover keeps presses off the scene that goes; the opening one lets them through
// to the scene that came, from its first frame.
TEST_F(SceneSwitcherTest, TheCoverCatchesPressesUntilTheNewSceneLoads) {
    loadScene("Main");
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    switcher->ChangeScene("Game");
    const qv::Vec2 centre{qv::Screen::width() * 0.5f, qv::Screen::height() * 0.5f};
    step(40);
    qv::UiSystem::layout({static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())});
    qv::GameObject* closing = qv::UiSystem::raycast(centre);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->name(), "Image");
    ASSERT_EQ(framesUntil("Game"), 10);
    qv::UiSystem::layout({static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())});
    qv::GameObject* opening = qv::UiSystem::raycast(centre);
    EXPECT_TRUE(!opening || opening->name() != "Image") << "the opening cover still catches presses";
}

// The game's own content: the scene-change cover hides everything on the screen, the house
// banner along its top included, while one scene gives way to the next.
TEST(SceneSwitcherInTheGame, TheCoverIsDrawnOverTheBanner) {
    HeadlessGame game(realContent());
    game.start("Game");
    Runtime& runtime = game.runtime;
    runtime.run(120);
    SceneSwitcher::Instance()->ChangeScene("Main");
    runtime.run(10);  // the cover closing
    int cover = -1, banner = -1, at = 0;
    for (qv::Canvas* canvas : qv::UiSystem::canvasesInDrawOrder()) {
        const std::string& name = canvas->gameObject().name();
        if (name.rfind("SceneSwitcher", 0) == 0) cover = at;
        if (name == qv::BannerStrip::kObjectName) banner = at;
        ++at;
    }
    ASSERT_GE(banner, 0) << "no banner in the game";
    ASSERT_GE(cover, 0) << "no scene-change cover";
    EXPECT_GT(cover, banner) << "the banner shows through the cover";
}

// The cover as calm mode draws it: over the whole screen from the first step, fading in until the
// scene changes under it and out after; without calm mode it bursts from the press, opaque.
TEST(SceneSwitcherInTheGame, InCalmModeTheCoverFadesOverTheWholeScreenInsteadOfBursting) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "not calm");
        Runtime runtime(realContent());
        writeSetting(SettingsKeys::calmMode, calm ? 1 : 0);
        ASSERT_TRUE(runtime.startScene("Main"));
        runtime.run(2);
        SceneSwitcher::Instance()->ChangeScene("Game", {100.f, 100.f, 0.f}, true);
        qv::GameObject& cover = SceneSwitcher::Instance()->transform().find("Image")->gameObject();
        auto size = [&] { return cover.getComponent<qv::RectTransform>()->sizeDelta.x; };
        auto alpha = [&] { return cover.getComponent<qv::Image>()->color.a; };
        runtime.run(15);  // 0.16 of the way
        if (calm) {
            EXPECT_GE(size(), 6400.f);
            EXPECT_GT(alpha(), 0.1f);
            EXPECT_LT(alpha(), 0.5f);
        } else {
            EXPECT_LT(size(), 1500.f);
            EXPECT_EQ(alpha(), 1.f);
        }
        runtime.run(35);  // past 0.5: the scene changed under a whole cover
        EXPECT_EQ(qv::SceneManager::activeSceneName(), "Game");
        EXPECT_GT(alpha(), 0.95f);
        if (calm) {
            EXPECT_GE(size(), 6400.f);
        }
    }
}

}  // namespace
