#include "OnTheDay.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "replay/RunButton.h"
#include "replay/RunKeeper.h"
#include "world/ScreenPoints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RunButton* panelButton(RunButton::Action action) {
    for (RunButton* button : qv::findObjectsOfType<RunButton>())
        if (button->action == action) return button;
    return nullptr;
}

struct Ended {
    float distance = -1.f;
    int points = -1;
    float record = -1.f;
    std::string title;
};

Ended ended(Runtime& runtime) {
    Ended e;
    e.distance = runtime.settings().getFloat(SettingsKeys::distance.name, -1.f);
    e.points = runtime.settings().getInt(SettingsKeys::points.name, -1);
    e.record = runtime.settings().getFloat(SettingsKeys::maxDistance.name, -1.f);
    if (GameManager* game = qv::findObjectOfType<GameManager>(); game && game->titleText) e.title = game->titleText->text;
    return e;
}

// The playthrough's first game (begun in the menu, a star taken, into the pit), then Watch on
// its game-over panel: the game plays again by itself from its menu, the jelly where it was in
// every frame to the same end, and nothing the player keeps changes (the star it takes again,
// the record, the bonus).
TEST(WatchTest, WatchPlaysTheGameThatEndedToTheSameEnd) {
    BackendOptions backendOptions;
    backendOptions.inputScript = std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input";
    HeadlessGame game(onTheDay("2027-01-03", 1), backendOptions);
    game.start("Main");
    Runtime& runtime = game.runtime;
    const auto over = [] {
        GameManager* manager = qv::findObjectOfType<GameManager>();
        return manager && manager->State == GameManager::States::GAMEOVER;
    };
    runtime.run(2000, over);
    ASSERT_TRUE(over()) << "the game did not end";
    runtime.run(60);  // the panel slides in
    const Ended played = ended(runtime);
    ASSERT_GT(played.points, 0);
    ASSERT_TRUE(runtime.runs().lastRun());
    const GhostRun first = *runtime.runs().lastRun();

    RunButton* watch = panelButton(RunButton::Action::Watch);
    ASSERT_TRUE(watch);
    qv::Log::Capture log;
    // Pressed as a player presses it, so the press is in the game's recording too.
    QueuedInput& pointer = game.input;
    const qv::Vec2 at = toScreenPoint(worldPointOf(watch->gameObject())).xy();
    pointer.pointer(qv::RawInput::Kind::PointerDown, at);
    runtime.run(2);
    pointer.pointer(qv::RawInput::Kind::PointerUp, at);
    runtime.run(200);
    // The script's own presses (its Restart at frame 2500) go unheard while the run plays.
    runtime.run(3000, over);
    ASSERT_TRUE(over()) << "the watched game did not end\n" << log.text().substr(0, 2000);
    EXPECT_TRUE(log.contains("[game] new game in Main with seed 1")) << "it starts where the game began";
    const GhostRun& again = qv::findObjectOfType<RunKeeper>()->run();
    ASSERT_EQ(again.frameCount(), first.frameCount());
    for (int f = 0; f < first.frameCount(); f += 7)
        for (int i = 0; i < first.vertexCount; ++i) {
            ASSERT_EQ(again.frame(f)[i].x, first.frame(f)[i].x) << "frame " << f;
            ASSERT_EQ(again.frame(f)[i].y, first.frame(f)[i].y) << "frame " << f;
        }
    runtime.run(60);
    const Ended watched = ended(runtime);
    // The press on Watch came after the game's end: the run watched does not press it again.
    runtime.run(400);
    EXPECT_EQ(log.count("[game] new game in Main with seed 1"), 1) << log.text().substr(0, 2000);
    EXPECT_EQ(watched.distance, played.distance);
    EXPECT_EQ(watched.record, played.record);
    EXPECT_EQ(watched.points, played.points);
    EXPECT_EQ(watched.title, played.title) << "watching is no new best";
    EXPECT_FALSE(qv::find("BonusButton")) << "a watched run earns no bonus";
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Game");
    RunButton* keep = panelButton(RunButton::Action::Keep);
    ASSERT_TRUE(keep);
    EXPECT_FALSE(keep->gameObject().getComponent<qv::Button>()->interactable) << "a watched run is kept already";
}

}  // namespace
