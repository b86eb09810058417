#include "HeadlessGame.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "replay/RunButton.h"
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
// its game-over panel: the game plays again by itself from its menu, to the same end, and the
// star it takes again is not the player's twice.
TEST(WatchTest, WatchPlaysTheGameThatEndedToTheSameEnd) {
    BackendOptions backendOptions;
    backendOptions.inputScript = std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input";
    HeadlessGame game(HeadlessGame::on("2027-01-03", 1), backendOptions);
    Runtime& runtime = game.runtime;
    const std::string& key = SettingsKeys::distance.name;
    runtime.run(2000, [&] { return runtime.settings().hasKey(key); });
    ASSERT_TRUE(runtime.settings().hasKey(key)) << "the game did not end";
    runtime.run(60);  // the panel slides in
    const Ended played = ended(runtime);
    ASSERT_GT(played.points, 0);

    RunButton* watch = panelButton(RunButton::Action::Watch);
    ASSERT_TRUE(watch);
    runtime.settings().deleteKey(key);
    qv::Log::Capture log;
    // Pressed as a player presses it, so the press is in the game's recording too.
    QueuedInput& pointer = game.pointer;
    const qv::Vec2 at = toScreenPoint(worldPointOf(watch->gameObject())).xy();
    pointer.pointer(qv::RawInput::Kind::PointerDown, at);
    runtime.run(2);
    pointer.pointer(qv::RawInput::Kind::PointerUp, at);
    runtime.run(1);
    // The script's own presses (its Restart at frame 2500) go unheard while the run plays.
    runtime.run(3000, [&] { return runtime.settings().hasKey(key); });
    ASSERT_TRUE(runtime.settings().hasKey(key)) << "the watched game did not end\n" << log.text().substr(0, 2000);
    EXPECT_TRUE(log.contains("[game] new game in Main with seed 1")) << "it starts where the game began";
    runtime.run(60);
    const Ended watched = ended(runtime);
    // The press on Watch came after the game's end: the run watched does not press it again.
    runtime.run(400);
    EXPECT_EQ(log.count("[game] new game in Main with seed 1"), 1) << log.text().substr(0, 2000);
    EXPECT_EQ(watched.distance, played.distance);
    EXPECT_EQ(watched.record, played.record);
    EXPECT_EQ(watched.points, played.points);
    EXPECT_EQ(watched.title, played.title) << "watching is no new best";
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Game");
    RunButton* keep = panelButton(RunButton::Action::Keep);
    ASSERT_TRUE(keep);
    EXPECT_FALSE(keep->gameObject().getComponent<qv::Button>()->interactable) << "a watched run is kept already";
}

}  // namespace
