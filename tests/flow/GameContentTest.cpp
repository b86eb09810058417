#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "flow/GoToSceneButton.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "world/LevelMaker.h"
#include "world/PoolManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Every tag used in a template's tree.
std::set<std::string> tagsOf(const qv::GameObject& root) {
    std::set<std::string> tags{root.tag()};
    for (qv::Transform* child : root.transform().children())
        for (const std::string& t : tagsOf(child->gameObject())) tags.insert(t);
    return tags;
}

/// Log lines about content problems, except the player's template, which the jelly brings.
int contentErrors(const qv::Log::Capture& log) {
    std::istringstream lines(log.text());
    int errors = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("[content]") != std::string::npos && line.find("PlayerPrefab") == std::string::npos) ++errors;
    return errors;
}

TEST(GameContentTest, TheMenuComesFirstAndItsPlayButtonLeadsToTheGame) {
    qv::Log::Capture log;
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.ready());
    ASSERT_FALSE(runtime.scenes().names().empty());
    EXPECT_EQ(runtime.scenes().names().front(), "Main");
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    GoToSceneButton* play = nullptr;
    for (GoToSceneButton* b : qv::findObjectsOfType<GoToSceneButton>())
        if (b->SceneName == "Game") play = b;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->name(), "PlayButton");
    EXPECT_EQ(contentErrors(log), 0) << log.text();

    play->gameObject().getComponent<qv::Button>()->click();
    runtime.run(60);  // the cover loads the game half-way through
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::PLAY);
}

TEST(GameContentTest, ThePausePanelsRestartReloadsTheGameRunningAgain) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    qv::Handle<GameManager> first = GameManager::Instance();
    qv::Button* pause = qv::find("PauseButton")->getComponent<qv::Button>();
    pause->click();
    EXPECT_EQ(first->State, GameManager::States::PAUSE);
    runtime.run(30);  // the pause panel slides in on real time

    qv::GameObject* restart = nullptr;
    for (qv::Transform* t : qv::find("PausePanel")->transform().find("Panel")->children())
        if (t->gameObject().name() == "RestartButton") restart = &t->gameObject();
    ASSERT_NE(restart, nullptr);
    restart->getComponent<qv::Button>()->click();
    runtime.run(60);
    EXPECT_FALSE(first);
    EXPECT_EQ(GameManager::Instance()->State, GameManager::States::PLAY);
    EXPECT_FLOAT_EQ(qv::Time::timeScale(), 1.f);
}

TEST(GameContentTest, TheGameSceneStartsAGameOnALevelWithEveryKindOfPiece) {
    qv::Log::Capture log;
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(3);
    EXPECT_EQ(contentErrors(log), 0) << log.text();

    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->State, GameManager::States::PLAY);
    ASSERT_TRUE(gm->distanceText && gm->ExtraPointsButton && gm->ExtraPointCountText);
    EXPECT_NE(PoolManager::Instance()->pool("Sparkle2"), nullptr);

    LevelMaker* level = LevelMaker::Instance();
    EXPECT_EQ(level->pieces().size(), static_cast<std::size_t>(level->levelItemCnt - 1));
    ASSERT_GE(level->levelItems.size(), 10u);
    std::set<std::string> seen;
    for (const qv::TemplateRef& piece : level->levelItems) {
        ASSERT_TRUE(piece) << piece.path();
        std::set<std::string> tags = tagsOf(*piece.get());
        EXPECT_TRUE(tags.count("Ground")) << piece.path() << " has no ground";
        seen.insert(tags.begin(), tags.end());
    }
    for (const char* tag : {"hazard", "Sticky", "Point"}) EXPECT_TRUE(seen.count(tag)) << tag;
    ASSERT_TRUE(level->restartLevelItem);
    EXPECT_TRUE(tagsOf(*level->restartLevelItem.get()).count("RestartPortal"));
}

TEST(GameContentTest, ANewRecordReachesTheBoardBesideTheSettings) {
    auto dir = std::filesystem::temp_directory_path() / "quivvle-flow-record";
    std::filesystem::remove_all(dir);
    RuntimeOptions options = realContent();
    options.inMemorySettings = false;
    options.dataDir = dir.string();
    {
        Runtime runtime(options);
        runtime.settings().setFloat("maxDistance", 4.f);
        ASSERT_TRUE(runtime.startScene("Game"));
        runtime.run(2);
        GameManager::Instance()->SetState(GameManager::States::GAMEOVER);
        GameManager::Instance()->SetDistance(9.5f);
    }
    qv::LocalLeaderboardService board(dir / "leaderboard.json");
    EXPECT_EQ(board.scores("QV_distance"), (std::vector<std::int64_t>{950}));
    EXPECT_FLOAT_EQ(qv::SettingsStore(dir).getFloat("maxDistance"), 9.5f);
    std::filesystem::remove_all(dir);
}

}  // namespace
