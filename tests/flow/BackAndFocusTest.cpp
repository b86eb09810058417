#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "flow/QuitPrompt.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Engine.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/OverlayParts.h"
#include "platform/services/ShareSheetScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/HeadlessGame.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using States = GameManager::States;

/// The game's own content with the standard backends, and keys and focus changes to send.
class BackAndFocusTest : public ::testing::Test, public HeadlessGame {
protected:
    BackAndFocusTest() : HeadlessGame(realContent()) {}

    void open(const std::string& scene, int frames = 2) {
        start(scene);
        runtime.run(frames);
    }

    void pressEscape() {
        input.send(qv::RawInput::Kind::KeyDown, qv::KeyCode::Escape);
        runtime.run(1);
        input.send(qv::RawInput::Kind::KeyUp, qv::KeyCode::Escape);
        runtime.run(1);
    }

    /// Presses and lifts the primary mouse button on the middle of the named control.
    void clickOn(qv::GameObject& control) {
        const qv::Vec2 at = control.getComponent<qv::RectTransform>()->worldRect().center();
        input.pointer(qv::RawInput::Kind::PointerDown, at);
        runtime.run(1);
        input.pointer(qv::RawInput::Kind::PointerUp, at);
        runtime.run(1);
    }

    // Asks for the instance on every call, so the answer comes from the current manager even after
    // a scene load has replaced it. It needs a scene that has one.
    static GameManager::States state() { return GameManager::Instance()->State; }
};

TEST_F(BackAndFocusTest, InTheGameEscapePausesResumesAndLeavesAFinishedGameForTheMenu) {
    open("Game");
    ASSERT_EQ(state(), States::PLAY);
    pressEscape();
    EXPECT_EQ(state(), States::PAUSE);
    runtime.run(30);  // the panel slides in
    pressEscape();
    EXPECT_EQ(state(), States::PLAY);

    GameManager::Instance()->SetState(States::GAMEOVER);
    runtime.run(60);  // the game-over panel waits 0.6 s, then slides in
    pressEscape();
    runtime.run(90);  // the cover closes and opens on the menu
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
}

// Escape closes one layer per press: the board or the settings card if open, else the prompt, and
// with nothing open it brings the prompt up. Quitting itself takes a click on the prompt's button.
TEST_F(BackAndFocusTest, OnTheMenuEscapeAsksBeforeQuittingAndClosesTheBoardFirst) {
    open("Main");
    pressEscape();
    ASSERT_NE(qv::OverlayParts::findOpen(QuitPrompt::kObjectName), nullptr);
    EXPECT_FALSE(runtime.engine().quitRequested());
    pressEscape();  // stay
    EXPECT_EQ(qv::OverlayParts::findOpen(QuitPrompt::kObjectName), nullptr);

    // The settings card shuts first; with it shut, the press goes on to the prompt as before.
    auto* gear = qv::find("SettingsGear")->getComponent<qv::Toggle>();
    // Switching the toggle on is what opens the card, so the toggle being off again after Escape
    // shows that the card was shut through it.
    gear->setIsOn(true);
    runtime.run(2);
    ASSERT_TRUE(qv::find("SettingsCard") && qv::find("SettingsCard")->activeInHierarchy());
    pressEscape();
    EXPECT_FALSE(gear->isOn());
    EXPECT_EQ(qv::OverlayParts::findOpen(QuitPrompt::kObjectName), nullptr);

    qv::find("LeaderboardButton")->getComponent<qv::Button>()->click();
    runtime.run(2);
    ASSERT_NE(qv::LeaderboardScreen::current(), nullptr);
    pressEscape();
    EXPECT_EQ(qv::LeaderboardScreen::current(), nullptr);
    EXPECT_EQ(qv::OverlayParts::findOpen(QuitPrompt::kObjectName), nullptr);

    // With the board gone the same key reaches the prompt again, so the board used up just the one
    // press.
    pressEscape();
    qv::GameObject* prompt = qv::OverlayParts::findOpen(QuitPrompt::kObjectName);
    ASSERT_NE(prompt, nullptr);
    prompt->transform().find("Card")->find("Quit")->gameObject().getComponent<qv::Button>()->click();
    EXPECT_TRUE(runtime.engine().quitRequested());
}

TEST_F(BackAndFocusTest, OnThePlayersScreenEscapeGoesBackToTheMenu) {
    open("Customize");
    pressEscape();
    runtime.run(90);
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
}

TEST_F(BackAndFocusTest, LosingFocusMidPullPausesTheGameAndThePullLaunchesNothing) {
    open("Game", 150);  // the jelly has dropped on to the start and come to rest
    qv::GameObject* player = GameManager::Instance()->player();
    ASSERT_NE(player, nullptr);
    auto& puller = *player->getComponent<JellyObjectPuller>();
    auto& centre = *player->getComponent<qv::Rigidbody2D>();
    qv::Camera& camera = *qv::Camera::main();
    const qv::Vec3 on = camera.worldToScreenPoint(player->transform().position());
    const qv::Vec3 back = camera.worldToScreenPoint(player->transform().position() - qv::Vec3{3.f, 3.f, 0.f});
    puller.processTouch(on, 0);
    puller.processTouch(back, 1);
    ASSERT_EQ(puller.State, JellyObjectPuller::States::PULLING);
    ASSERT_LT(qv::Time::timeScale(), 1.f);
    const qv::Vec2 before = centre.position();

    input.send(qv::RawInput::Kind::FocusLost);
    runtime.run(1);
    EXPECT_EQ(state(), States::PAUSE);
    EXPECT_EQ(puller.State, JellyObjectPuller::States::IDLE);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);

    // Back and resumed, the finger lifted where the pull had reached: nothing flies.
    input.send(qv::RawInput::Kind::FocusGained);
    GameManager::Instance()->PauseMethod();
    runtime.run(120);
    puller.processTouch(back, 2);
    runtime.run(30);
    EXPECT_EQ(state(), States::PLAY);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    EXPECT_LT(qv::Vec2::distance(centre.position(), before), 0.2f);
}

// Back in the window after another had the focus, the first click on Resume resumes.
TEST_F(BackAndFocusTest, TheFirstClickAfterComingBackToTheWindowReachesTheButton) {
    open("Game", 60);
    input.send(qv::RawInput::Kind::FocusLost);
    runtime.run(30);  // the pause panel slides in
    ASSERT_EQ(state(), States::PAUSE);
    input.send(qv::RawInput::Kind::FocusGained);
    runtime.run(1);
    qv::GameObject* resume = qv::find("ResumeButton");
    ASSERT_NE(resume, nullptr);
    clickOn(*resume);
    EXPECT_EQ(state(), States::PLAY);
}

// The share sheet is in front of the menu and of a finished game: Escape shuts it and goes no
// further; the next press steps back as it would have without the sheet.
TEST_F(BackAndFocusTest, EscapeShutsTheShareSheetBeforeAskingToQuitOrLeavingAFinishedGame) {
    for (const char* scene : {"Main", "Game"}) {
        SCOPED_TRACE(scene);
        open(scene);
        const bool game = std::string(scene) == "Game";
        if (game) {
            GameManager::Instance()->SetState(States::GAMEOVER);
            runtime.run(60);  // the game-over panel waits 0.6 s, then slides in
        }
        qv::find("ShareButton")->getComponent<qv::Button>()->click();
        runtime.run(1);
        ASSERT_NE(qv::ShareSheetScreen::current(), nullptr);

        pressEscape();
        runtime.run(90);  // long enough for a scene change to have shown
        EXPECT_EQ(qv::ShareSheetScreen::current(), nullptr);
        EXPECT_EQ(qv::OverlayParts::findOpen(QuitPrompt::kObjectName), nullptr);
        EXPECT_EQ(qv::SceneManager::activeSceneName(), scene);

        pressEscape();
        if (game) {
            runtime.run(90);
            EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
        } else {
            EXPECT_NE(qv::OverlayParts::findOpen(QuitPrompt::kObjectName), nullptr);
        }
    }
}

// Escape during the bonus video is its close button: the bonus is granted when the countdown
// had run out, and not before; the game-over panel stays either way.
TEST_F(BackAndFocusTest, EscapeClosesTheBonusVideoAndKeepsTheBonusOnlyOnceEarned) {
    const struct {
        const char* name;
        int watchedFrames;
        bool earned;
    } cases[] = {{"closed early", 60, false}, {"watched to the end", 330, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("Game", 40);  // the video has loaded
        auto* ads = dynamic_cast<qv::LocalAdsService*>(runtime.engine().service<qv::AdsService>());
        ASSERT_NE(ads, nullptr);
        GameManager& gm = *GameManager::Instance();
        gm.SetState(States::GAMEOVER);
        gm.SetDistance(54.f);
        runtime.run(60);  // the game-over panel waits 0.6 s, then slides in
        ASSERT_GT(gm.ExtraPointCount, 0);
        const int before = PointManager::Instance()->points();
        gm.ExtraPointsButton->getComponent<qv::Button>()->click();
        runtime.run(c.watchedFrames);
        ASSERT_TRUE(ads->videoShowing());

        pressEscape();
        runtime.run(90);
        EXPECT_FALSE(ads->videoShowing());
        EXPECT_EQ(qv::SceneManager::activeSceneName(), "Game");
        EXPECT_EQ(state(), States::GAMEOVER);
        EXPECT_EQ(PointManager::Instance()->points(), before + (c.earned ? gm.ExtraPointCount : 0));
    }
}

TEST_F(BackAndFocusTest, InTheJellyLabEscapeGoesBackToTheMenu) {
    for (const char* scene : {"JellyDemoPush", "JellyDemoLook", "JellyDemoFling"}) {
        SCOPED_TRACE(scene);
        open(scene);
        pressEscape();
        runtime.run(90);
        EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
    }
}

}  // namespace
