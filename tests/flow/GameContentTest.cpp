/*
 * Runs the game's real content through Runtime and checks what the scenes, templates and panels
 * hold and how they lead to one another. A test starts a scene, runs a few frames so that its
 * objects are set up, then acts through buttons or through singletons such as GameManager. Content
 * problems are found by reading captured log lines, and a reload is recognised by a handle to the
 * old GameManager turning empty. Settings stay in memory, save for the test that names a data
 * folder and reads its files back.
 */
#include "GameFixture.h"
#include "Runtime.h"
#include "flow/GameManager.h"
#include "flow/GoToSceneButton.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "services/LeaderBoardButton.h"
#include "support/TempFolder.h"
#include "world/LevelMaker.h"
#include "world/PoolManager.h"
#include "world/Themer.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Every tag used in a template's tree.
std::set<std::string> tagsOf(const qv::GameObject& root) {
    // The root's own tag goes in first and the sets of its children are merged into it, level by
    // level, so a tag repeated in the tree counts once.
    std::set<std::string> tags{root.tag()};
    for (qv::Transform* child : root.transform().children())
        for (const std::string& t : tagsOf(child->gameObject())) tags.insert(t);
    return tags;
}

/// Log lines about content problems, except the player's template, which the jelly brings.
int contentErrors(const qv::Log::Capture& log) {
    // A line counts when it holds "[content]" and does not name PlayerPrefab; one that names it is
    // left out whatever else it says.
    std::istringstream lines(log.text());
    int errors = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("[content]") != std::string::npos && line.find("PlayerPrefab") == std::string::npos) ++errors;
    return errors;
}

TEST(GameContentTest, TheMenuComesFirstAndItsPlayButtonLeadsToTheGame) {
    // Opened before the Runtime is built, so that problems logged while the content loads are
    // counted too.
    qv::Log::Capture log;
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.ready());
    ASSERT_FALSE(runtime.scenes().names().empty());
    EXPECT_EQ(runtime.scenes().names().front(), "Main");
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    // Stays null if no button leads to "Game", which the assertion below turns into a failure
    // before the pointer is used.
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

TEST(GameContentTest, EveryListedSceneLoadsAndRunsWithoutAContentError) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.ready());
    for (const std::string& name : runtime.scenes().names()) {
        // A new capture for each scene, so that one scene's errors are not counted against the
        // next.
        qv::Log::Capture log;
        ASSERT_TRUE(runtime.startScene(name)) << name;
        runtime.run(3);
        EXPECT_EQ(contentErrors(log), 0) << name << ":\n" << log.text();
    }
}

TEST(GameContentTest, ThePausePanelsRestartReloadsTheGameRunningAgain) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    // Held as a handle because the restart destroys this GameManager; an empty handle at the end
    // proves a real reload, not just a resumed game.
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
    // A resumed game climbs from 0 by a hundredth per frame and would be near 0.6 after these 60
    // frames, so a scale of 1 shows that the restart does not go through that ramp.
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
    // The random pieces fill slots 1 to levelItemCnt − 1, so a count of 6 gives 5 pieces.
    EXPECT_EQ(level->pieces().size(), static_cast<std::size_t>(level->levelItemCnt - 1));
    ASSERT_GE(level->levelItems.size(), 10u);
    // Ground is demanded of each template in turn, but hazards, sticky surfaces and points need
    // only turn up somewhere in the list, so their tags are gathered here.
    std::set<std::string> seen;
    for (const qv::TemplateRef& piece : level->levelItems) {
        ASSERT_TRUE(piece) << piece.path();
        std::set<std::string> tags = tagsOf(*piece.get());
        EXPECT_TRUE(tags.count("Ground")) << piece.path() << " has no ground";
        seen.insert(tags.begin(), tags.end());
    }
    for (const char* tag : {"hazard", "Sticky", "Point"}) EXPECT_TRUE(seen.count(tag)) << tag;
    // The restart piece is a template of its own outside levelItems, so its portal is checked
    // separately.
    ASSERT_TRUE(level->restartLevelItem);
    EXPECT_TRUE(tagsOf(*level->restartLevelItem.get()).count("RestartPortal"));
}

TEST(GameContentTest, ANewRecordReachesTheBoardBesideTheSettings) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const RuntimeOptions options = realContent(dir.string());
    {
        // The runtime has its own block so that it is gone before the files in the folder are
        // opened again below.
        Runtime runtime(options);
        // A record lower than the 9.5 reached below, so that this death counts as a new record.
        runtime.settings().setFloat("maxDistance", 4.f);
        ASSERT_TRUE(runtime.startScene("Game"));
        runtime.run(2);
        GameManager::Instance()->SetState(GameManager::States::GAMEOVER);
        GameManager::Instance()->SetDistance(9.5f);
    }
    qv::LocalLeaderboardService board(dir / "leaderboard.json");
    // The board keeps whole hundredths of a metre: 9.5 m is stored as 950.
    EXPECT_EQ(board.scores("QV_distance"), (std::vector<std::int64_t>{950}));
    EXPECT_FLOAT_EQ(qv::SettingsStore(dir).getFloat("maxDistance"), 9.5f);
}

// A new player's first game has no record to beat, yet it is their first score: it is
// reported, and the menu's board lists it.
TEST(GameContentTest, TheFirstGameIsReportedAndTheMenusBoardShowsIt) {
    qv::Log::Capture log;
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    GameManager::Instance()->SetState(GameManager::States::GAMEOVER);
    GameManager::Instance()->SetDistance(9.5f);
    EXPECT_TRUE(log.contains("Reporting score 950 on leaderboard QV_distance")) << log.text();

    // The menu starts on the same runtime, so its board sees the score reported a moment ago.
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    auto* button = qv::findObjectOfType<LeaderBoardButton>();
    ASSERT_NE(button, nullptr);
    button->OnPress();
    qv::GameObject* screen = qv::LeaderboardScreen::current();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> shown;
    for (qv::Text* t : screen->getComponentsInChildren<qv::Text>()) shown.push_back(t->text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Your best"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "9.50 m"), shown.end());
    // With a score on the board, the text for an empty board must not appear beside it.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), qv::LeaderboardScreen::kEmptyRow), shown.end());
}

}  // namespace

namespace {

/// Objects tagged with another theme's decoration tag that are still shown.
int otherThemesShown(const std::string& theme) {
    // The theme's own tag is skipped and the other five are added up: for "snow", the objects
    // tagged d_dirt, d_grass, d_planet, d_sand and d_stone.
    int shown = 0;
    for (const char* t : {"dirt", "grass", "planet", "sand", "snow", "stone"})
        if (theme != t) shown += static_cast<int>(qv::findGameObjectsWithTag(std::string("d_") + t).size());
    return shown;
}

TEST(GameContentTest, EveryGameIsDressedInOneThemeFixedPiecesIncludedAndKeepsItAtThePortal) {
    qv::Log::Capture log;
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    Themer* themer = Themer::Instance();
    // Read back from the Themer instead of being written here, so the test holds whichever theme
    // was picked.
    const std::string theme = Themer::themeName(themer->theme);
    EXPECT_EQ(log.count("applying theme: " + theme), 1) << log.text();
    EXPECT_EQ(otherThemesShown(theme), 0);
    // The start piece, placed by the level builder itself, wears the theme's ground as well.
    LevelMaker* level = LevelMaker::Instance();
    // The "(Clone)" ending is what an object made from a template carries in its name.
    qv::GameObject* start = nullptr;
    for (qv::Transform* child : level->transform().children())
        if (child->gameObject().name() == "Start(Clone)") start = &child->gameObject();
    ASSERT_NE(start, nullptr);
    int dressed = 0;
    // rfind with position 0 tests only the start of the name, so with the theme "snow" a ground
    // sprite adds 1 when its name begins with "snow_". Renderers without a sprite are passed over.
    for (auto* r : start->getComponentsInChildren<qv::SpriteRenderer>())
        if (r->gameObject().compareTag("Ground") && r->sprite()) dressed += r->sprite()->name.rfind(theme + "_", 0) == 0;
    EXPECT_GT(dressed, 0);

    // The rebuild applies the theme once more, so the same log line must now be there twice; a
    // different pick would leave its count at 1.
    GameManager::Instance()->ResetLevel(12.f);
    EXPECT_EQ(log.count("applying theme: " + theme), 2);
    EXPECT_EQ(otherThemesShown(theme), 0) << "the rebuilt level wears the same theme";
    // Checked again after a frame, since pieces of the rebuilt level that are set up during it
    // must be dressed as well.
    runtime.run(1);
    EXPECT_EQ(otherThemesShown(theme), 0);
}

}  // namespace

namespace {

// A button that does the same thing on two panels looks the same on both: the player learns
// one colour for one action.
TEST(GameContentTest, EachActionHasOneColourOnEveryPanel) {
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Game"));
    runtime.run(2);
    std::map<std::string, std::pair<qv::Color, std::string>> seen;  // button -> colour, panel
    int shared = 0;
    for (const char* panel : {"PausePanel", "GameOverPanel"}) {
        const qv::GameObject* root = nullptr;  // hidden while playing, so looked for among all
        for (const qv::GameObject* o : qv::allObjects())
            if (o->name() == panel) root = o;
        ASSERT_NE(root, nullptr) << panel;
        // The argument true takes in inactive objects; without it the buttons of the hidden panels
        // would be missed.
        for (const qv::Button* button : root->getComponentsInChildren<qv::Button>(true)) {
            const std::string name = button->gameObject().name();
            const auto* image = button->gameObject().getComponent<qv::Image>();
            if (!image) continue;
            // emplace keeps an entry that is already there, so the first panel's colour stays the
            // reference. A fresh entry has nothing to be compared with yet.
            const auto [at, fresh] = seen.emplace(name, std::make_pair(image->color, std::string(panel)));
            if (fresh) continue;
            ++shared;
            EXPECT_EQ(at->second.first, image->color) << name << " differs between " << at->second.second << " and " << panel;
        }
    }
    // Guards against passing without comparing anything, as would happen if the buttons were
    // renamed on one panel.
    EXPECT_GE(shared, 2) << "the panels share their Restart and Menu buttons";
}

}  // namespace
