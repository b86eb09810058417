// The players screen builds its row of jellies over its first frames instead of all in the
// first one: a jelly costs several frames of the settled row to build, and the game ships 41.

#include "Runtime.h"
#include "flow/SceneSwitcher.h"
#include "jelly/JellyObject.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "selection/ArrangePlayers.h"
#include "selection/PlayerDataManager.h"
#include "selection/TouchArea.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr int kFlags = 41;  // the game's own flag folder


int jellies() { return static_cast<int>(qv::findObjectsOfType<JellyObject>().size()); }

// From the menu through the scene switcher, as the player comes: the first frame after the
// load builds only what the screen shows and picks at once, and the whole row stands, every
// player set up, while the cover still hides the screen (from any press point the cover hides
// a 1280 x 720 screen until about 0.66 of its animation).
TEST(RowBuildTest, TheRowIsBuiltOverTheFramesTheCoverStillHides) {
    HeadlessGame game(HeadlessGame::options(1));
    game.start("Main");
    Runtime& runtime = game.runtime;
    runtime.run(5);
    SceneSwitcher::Instance()->ChangeScene("Customize");
    for (int n = 0; n < 120 && qv::SceneManager::activeSceneName() != "Customize"; ++n) runtime.run(1);
    ASSERT_EQ(qv::SceneManager::activeSceneName(), "Customize");

    runtime.run(1);
    EXPECT_LE(jellies(), 2) << "the first frame built the row";
    const ArrangePlayers* row = qv::findObjectOfType<ArrangePlayers>();
    ASSERT_NE(row, nullptr);
    for (int n = 0; n < 60 && !row->rowComplete(); ++n) runtime.run(1);
    EXPECT_LT(SceneSwitcher::Instance()->percent(), 0.6f) << "the row was still being built as the cover opened";
    runtime.run(1);  // the last ones start
    EXPECT_EQ(jellies(), kFlags);
    for (PlayerDataManager* player : qv::findObjectsOfType<PlayerDataManager>())
        EXPECT_EQ(player->key, player->gameObject().name()) << "not set up while the cover hid it";
}

// The screen picks the jelly nearest the camera at the end of its first frame, and a first
// visit opens on the worn one: the pick must be the one the whole row would give.
TEST(RowBuildTest, TheFirstFramesPickIsTheWholeRowsPick) {
    struct Case {
        const char* name;
        std::optional<float> cameraX;
        const char* worn;
        const char* picked;  // null: the row's last jelly
    };
    const Case cases[] = {
        {"a first visit opens on the default flag", std::nullopt, nullptr, "south-korea_flag-png-square-xs"},
        {"a first visit wearing another flag", std::nullopt, "france_flag-png-square-xs", "france_flag-png-square-xs"},
        {"back at the flag picked last", 14.f, "france_flag-png-square-xs", "chile_flag-png-square-xs"},
        {"between two flags, the first of them", 15.f, nullptr, "chile_flag-png-square-xs"},
        {"a place past the row's end", 1000.f, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game(HeadlessGame::options(1));
        Runtime& runtime = game.runtime;
        if (c.cameraX) runtime.settings().setFloat("cameraX", *c.cameraX);
        if (c.worn) runtime.settings().setString("PlayerName", c.worn);
        game.start("Customize");
        runtime.run(1);
        const TouchArea* touch = qv::findObjectOfType<TouchArea>();
        ASSERT_NE(touch, nullptr);
        ASSERT_NE(touch->selected(), nullptr);
        const std::string first = touch->selected()->name();
        runtime.run(30);
        std::string last;
        float lastX = -1.f;
        for (JellyObject* jelly : qv::findObjectsOfType<JellyObject>())
            if (jelly->transform().position().x > lastX) {
                lastX = jelly->transform().position().x;
                last = jelly->gameObject().name();
            }
        EXPECT_EQ(jellies(), kFlags);
        EXPECT_EQ(first, c.picked ? std::string(c.picked) : last);
    }
}

}  // namespace
