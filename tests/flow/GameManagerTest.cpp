/*
 * Tests GameManager on the small fixture content: starting a game, pausing, dying, taking the
 * bonus, rebuilding the level and changing scene. startGame loads the scene and runs the frame
 * that brings the manager to PLAY; from there SetState moves between states, and SetDistance
 * scores a death. Results are read from the manager, its texts and buttons, the settings, the
 * leaderboard and the log. Settings and leaderboard outlive a scene load, so tests that loop over
 * cases must clear them or compare with what was there before.
 */
#include "flow/ButtonMapper.h"
#include "flow/GameManager.h"
#include "flow/SceneSwitcher.h"
#include "GameFixture.h"
#include "platform/content/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using States = GameManager::States;

// Adds to the fixture a game that has begun and a view of the canvas animator, whose StateInt
// follows the state: 1 for PLAY, 2 for PAUSE, 3 for GAMEOVER.
class GameManagerTest : public GameFixture {
protected:
    /// Loads "Game" and runs its first frame, in which Begin starts the game.
    GameManager& startGame() {
        // Loading replaces the scene that was there, so a GameManager reference from an earlier
        // call must not be used after this one.
        loadScene("Game");
        step(1);
        return *GameManager::Instance();
    }
    int stateInt() const { return qv::find("UICanvas")->getComponent<qv::Animator>()->getInteger("StateInt"); }
};

TEST_F(GameManagerTest, BeginBuildsTheLevelSpawnsThePlayerAndPlays) {
    // Set to the other value first, so that NeverSleep below can only come from starting the game.
    qv::Screen::setSleepTimeout(qv::Screen::SystemSetting);
    GameManager& gm = startGame();
    EXPECT_EQ(qv::Screen::sleepTimeout(), qv::Screen::NeverSleep);
    EXPECT_EQ(gm.State, States::PLAY);
    EXPECT_EQ(gm.StatePrev, States::BEGIN);
    EXPECT_EQ(stateInt(), 1);

    LevelMaker* level = LevelMaker::Instance();
    EXPECT_EQ(level->gameObject().name(), "LevelMaker");
    EXPECT_EQ(level->pieces().size(), 5u);  // slots 1 to levelItemCnt − 1 of the fixture's 6
    // Begin made the level maker from its template, so its fixed pieces come before its first frame.
    step(1);
    // Five random pieces and the three fixed ones, Start, End and Restart, make eight.
    ASSERT_EQ(level->transform().childCount(), 8);
    for (qv::Transform* piece : level->transform().children()) {
        static const std::map<std::string, float> fixedAt{{"Start(Clone)", 0.f}, {"End(Clone)", 54.f}, {"Restart(Clone)", 63.f}};
        if (auto it = fixedAt.find(piece->gameObject().name()); it != fixedAt.end()) {
            EXPECT_EQ(piece->position(), qv::Vec3(it->second, 0.f, 1.f)) << it->first;
        }
    }

    qv::GameObject* player = gm.player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "PlayerPrefab(Clone)");
    EXPECT_EQ(player->transform().position(), qv::Vec3(0.f, 6.f, 0.f));
    // No PlayerName is stored in this test, so this is the texture a new player gets.
    auto texture = player->getComponent<qv::MeshRenderer>()->material()->mainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "south-korea_flag-png-square-xs");
}

TEST_F(GameManagerTest, TheStoredPlayerPicksTheTextureAndABadNameIsRefused) {
    settings->setString("PlayerName", "france_flag-png-square-xs");
    EXPECT_EQ(startGame().player()->getComponent<qv::MeshRenderer>()->material()->mainTexture()->name(),
              "france_flag-png-square-xs");

    // The name becomes part of a resource path, so one that climbs out of the folder must be
    // refused. SpawnPlayer reads the setting again, which spares a reload of the scene.
    settings->setString("PlayerName", "../../secret");
    GameManager::Instance()->SpawnPlayer();
    EXPECT_TRUE(log().contains("refused path"));
}

TEST_F(GameManagerTest, PauseStopsTimeAndUnpauseRampsBackByAHundredthPerFrame) {
    GameManager& gm = startGame();
    step(120);  // the ramp that entering PLAY starts ends at once from 1
    ASSERT_FLOAT_EQ(qv::Time::timeScale(), 1.f);

    gm.PauseMethod();
    EXPECT_EQ(gm.State, States::PAUSE);
    EXPECT_EQ(stateInt(), 2);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
    step(5);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);

    gm.PauseMethod();
    EXPECT_EQ(gm.State, States::PLAY);
    EXPECT_EQ(stateInt(), 1);
    EXPECT_NEAR(qv::Time::timeScale(), 0.01f, 1e-6f);  // the ramp's first step runs at once
    // PauseMethod has already added the first hundredth, so the 99 frames of this loop bring the
    // additions to a hundred.
    float previous = qv::Time::timeScale();
    for (int frame = 1; frame < 100; ++frame) {
        step(1);
        EXPECT_NEAR(qv::Time::timeScale() - previous, 0.01f, 1e-5f) << "frame " << frame;
        previous = qv::Time::timeScale();
    }
    EXPECT_LT(qv::Time::timeScale(), 1.f);  // a hundred additions of 0.01 fall just short
    // The sum is still a hair under 1, so the ramp adds once more and overshoots to about 1.01;
    // the frame after that sets it to exactly 1, where it stays.
    step(1);
    EXPECT_GT(qv::Time::timeScale(), 1.f);
    step(1);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    step(3);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
}

TEST_F(GameManagerTest, PauseDuringGameOverAndARepeatedStateChangeNothing) {
    GameManager& gm = startGame();
    gm.SetState(States::GAMEOVER);
    EXPECT_EQ(stateInt(), 3);
    // A value that neither a pause (0) nor normal play (1) would set, so that any write to the
    // time scale shows.
    qv::Time::setTimeScale(0.7f);

    gm.PauseMethod();
    gm.SetState(States::GAMEOVER);
    EXPECT_EQ(gm.State, States::GAMEOVER);
    // Had the repeated SetState gone through, the previous state would now be GAMEOVER as well.
    EXPECT_EQ(gm.StatePrev, States::PLAY);
    EXPECT_EQ(stateInt(), 3);
    EXPECT_FLOAT_EQ(qv::Time::timeScale(), 0.7f);
}

// One death: the stored record, the carried distance and the position go in, the remaining fields
// are what must come out. The total is carried + d, so 900 carried and a death at 12.5 score
// 912.5.
struct DeathCase {
    const char* name;
    bool hasRecord;
    // Written to the settings only when hasRecord is true; otherwise there is no maxDistance at
    // all.
    float storedRecord;
    float carried;  // distanceStorage from earlier levels
    float d;        // world x at death
    // The largest of the total, the stored record and 0: a death at −3 with no record leaves 0,
    // and one at −2 lifts a stored −5 to 0.
    float record;
    // In hundredths of a metre, so 912.5 is reported as 91250. A tie is not reported, nor is a new
    // record of 0.004, which comes to no whole hundredth.
    long long reported;  // -1: no report
    // Total and record, each rounded to one decimal and padded to two digits before the point: 7.3
    // reads 07.3.
    const char* line;
    // Steps up at 10, 25, 50, 100 and 250 m to 1, 5, 10, 25 and 50 points. The unrounded total
    // decides, so 9.99 earns nothing although the text shows 10.0.
    int bonus;
    const char* bonusText;
    bool offered;  // bonus button activated (else made non-clickable)
};

// The death's scoring at the ladder's boundaries (each step exactly and just below it, so a step
// moved by a metre either way shows), with and without a stored record.
const DeathCase kDeaths[] = {
    {"first game ever", false, 0, 0, 42.f, 42.f, 4200, "42.0m / <b>42.0m </b>", 5, "+05", true},
    {"tie with the record", true, 42.f, 0, 42.f, 42.f, -1, "42.0m / <b>42.0m </b>", 5, "+05", true},
    {"carried distance beats it", true, 42.f, 900.f, 12.5f, 912.5f, 91250, "912.5m / <b>912.5m </b>", 50, "+50", true},
    {"exactly 10", true, 500.f, 0, 10.f, 500.f, -1, "10.0m / <b>500.0m </b>", 1, "+01", true},
    {"just below 10", true, 500.f, 0, 9.99f, 500.f, -1, "10.0m / <b>500.0m </b>", 0, "+00", false},
    {"small new record", true, 4.f, 0, 9.5f, 9.5f, 950, "09.5m / <b>09.5m </b>", 0, "+00", false},
    {"exactly 250", true, 900.f, 0, 250.f, 900.f, -1, "250.0m / <b>900.0m </b>", 50, "+50", true},
    {"just below 250", true, 900.f, 0, 249.9f, 900.f, -1, "249.9m / <b>900.0m </b>", 25, "+25", true},
    {"single digits keep two", true, 80.f, 0, 7.3f, 80.f, -1, "07.3m / <b>80.0m </b>", 0, "+00", false},
    {"at 25 and at 50", true, 900.f, 25.f, 25.f, 900.f, -1, "50.0m / <b>900.0m </b>", 10, "+10", true},
    {"exactly 25", true, 900.f, 0, 25.f, 900.f, -1, "25.0m / <b>900.0m </b>", 5, "+05", true},
    {"just below 25", true, 900.f, 0, 24.9f, 900.f, -1, "24.9m / <b>900.0m </b>", 1, "+01", true},
    {"exactly 50", true, 900.f, 0, 50.f, 900.f, -1, "50.0m / <b>900.0m </b>", 10, "+10", true},
    {"just below 50", true, 900.f, 0, 49.9f, 900.f, -1, "49.9m / <b>900.0m </b>", 5, "+05", true},
    {"exactly 100", true, 900.f, 0, 100.f, 900.f, -1, "100.0m / <b>900.0m </b>", 25, "+25", true},
    {"just below 100", true, 900.f, 0, 99.9f, 900.f, -1, "99.9m / <b>900.0m </b>", 10, "+10", true},
    {"first game behind the start", false, 0, 0, -3.f, 0.f, -1, "-03.0m / <b>00.0m </b>", 0, "+00", false},
    {"behind the start under a record", true, 4.f, 0, -3.f, 4.f, -1, "-03.0m / <b>04.0m </b>", 0, "+00", false},
    {"a stored record below 0", true, -5.f, 0, -2.f, 0.f, -1, "-02.0m / <b>00.0m </b>", 0, "+00", false},
    {"past a stored record below 0", true, -5.f, 0, 3.f, 3.f, 300, "03.0m / <b>03.0m </b>", 0, "+00", false},
    {"a new record under a hundredth", true, 0.f, 0, 0.004f, 0.004f, -1, "00.0m / <b>00.0m </b>", 0, "+00", false},
};

TEST_F(GameManagerTest, DeathScoresTheDistanceRecordReportAndBonus) {
    for (const DeathCase& c : kDeaths) {
        SCOPED_TRACE(c.name);
        // The death before this one left its distance and perhaps a record in the settings; they
        // would change what counts as a record here.
        settings->deleteAll();
        if (c.hasRecord) settings->setFloat("maxDistance", c.storedRecord);
        // The leaderboard is not cleared between cases, so a report shows as one score more than
        // before.
        std::size_t reportsBefore = leaderboard->scores("QV_distance").size();
        GameManager& gm = startGame();
        // Set after the start, because loading the scene puts the carried distance back to 0.
        gm.distanceStorage = c.carried;

        gm.SetState(States::GAMEOVER);
        gm.SetDistance(c.d);

        EXPECT_EQ(gm.State, States::GAMEOVER);
        EXPECT_FLOAT_EQ(settings->getFloat("distance", -1.f), c.carried + c.d);
        EXPECT_FLOAT_EQ(settings->getFloat("maxDistance", -1.f), c.record);
        auto scores = leaderboard->scores("QV_distance");
        if (c.reported < 0) {
            EXPECT_EQ(scores.size(), reportsBefore);
        } else {
            ASSERT_EQ(scores.size(), reportsBefore + 1);
            EXPECT_TRUE(log().contains("Reporting score " + std::to_string(c.reported) + " on leaderboard QV_distance"));
            EXPECT_NE(std::find(scores.begin(), scores.end(), c.reported), scores.end());
        }
        EXPECT_EQ(gm.distanceText->text, c.line);
        EXPECT_EQ(gm.ExtraPointCount, c.bonus);
        EXPECT_EQ(gm.ExtraPointCountText->text, c.bonusText);
        auto* button = gm.ExtraPointsButton->getComponent<qv::Button>();
        EXPECT_EQ(gm.ExtraPointsButton->activeSelf(), c.offered);
        EXPECT_TRUE(button->interactable || !c.offered);
        EXPECT_EQ(button->interactable, c.offered);
    }
}

// The child dies at once after the game over, before any scene change or exit could save.
TEST_F(GameManagerTest, TheRecordIsOnDiskAsSoonAsTheGameIsOver) {
    settings->setFloat("maxDistance", 40.f);
    // Puts 40 on disk first, so that 42.5 in the file afterwards can only have been written by the
    // child.
    settings->save();
    GameManager& gm = startGame();
    // The child works on its own copy of the memory and shares only the files, so what it scores
    // reaches the parent through the disk alone.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        gm.SetState(States::GAMEOVER);
        gm.SetDistance(42.5f);
        // SIGKILL cannot be caught and runs no destructors or exit handlers, so nothing gets a
        // later chance to save. The _exit is there only in case raise returns; the signal check
        // below would then fail.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_FLOAT_EQ(savedSettings().getFloat("maxDistance", -1.f), 42.5f);
    EXPECT_FLOAT_EQ(savedSettings().getFloat("distance", -1.f), 42.5f);
}

TEST_F(GameManagerTest, TheBonusAddsClampedPointsOnceAndHidesTheAmount) {
    const struct {
        const char* name;
        int points;
        float d;
        int bonus;
        int after;
    } cases[] = {
        {"cut at 999", 990, 120.f, 25, 999},
        {"no bonus below 10 m still closes the offer", 40, 9.f, 0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->deleteAll();
        // In the first case 990 points and a bonus of 25 would make 1015, which is cut to 999.
        settings->setInt("points", c.points);
        settings->save();
        GameManager& gm = startGame();
        gm.SetState(States::GAMEOVER);
        gm.SetDistance(c.d);
        ASSERT_EQ(gm.ExtraPointCount, c.bonus);

        gm.BonusPoints();
        EXPECT_TRUE(log().contains("ExtraPointCount: " + std::to_string(c.bonus)));
        EXPECT_EQ(PointManager::Instance()->points(), c.after);
        // Read from the file, not from the running store: the points must be saved by the time
        // BonusPoints returns.
        EXPECT_EQ(savedSettings().getInt("points", -1), c.after);
        // Switching the button off closes the offer after one use, and it happens even when the
        // bonus was 0.
        EXPECT_FALSE(gm.ExtraPointsButton->getComponent<qv::Button>()->interactable);
        EXPECT_EQ(gm.ExtraPointCountText->color, qv::Color::clear());
    }
}

TEST_F(GameManagerTest, TheRestartPortalCarriesTheDistanceAndRebuildsTheLevel) {
    GameManager& gm = startGame();
    // Handles turn empty when their objects are destroyed, which lets the test ask afterwards
    // whether the old pieces are gone.
    std::vector<qv::Handle<qv::GameObject>> before = LevelMaker::Instance()->pieces();

    gm.ResetLevel(900.f);
    // A second reset before any frame has run: both distances must add up, 900 + 905 = 1805, and
    // only one new set of five pieces may remain.
    gm.ResetLevel(905.f);
    step(1);

    EXPECT_FLOAT_EQ(gm.distanceStorage, 1805.f);
    EXPECT_EQ(gm.State, States::PLAY);
    for (auto& old : before) EXPECT_FALSE(old);
    EXPECT_EQ(LevelMaker::Instance()->pieces().size(), 5u);
    for (auto& piece : LevelMaker::Instance()->pieces()) EXPECT_TRUE(piece);

    gm.SetDistance(10.f);
    // The carried 1805 plus the 10 of this death.
    EXPECT_FLOAT_EQ(settings->getFloat("distance"), 1815.f);

    EXPECT_EQ(startGame().distanceStorage, 0.f);  // a reload starts the carried distance anew
}

TEST_F(GameManagerTest, ButtonsToggleThePauseAndAnUnknownTypeBindsNothing) {
    GameManager& gm = startGame();
    auto makeButton = [](ButtonMapper::ButtonTypes type) {
        qv::GameObject* o = qv::GameObject::create("Button");
        auto* button = o->addComponent<qv::Button>();
        // The type is set after the component is added but before the next frame, which is when
        // the mapper attaches its listener.
        o->addComponent<ButtonMapper>()->buttonType = type;
        return button;
    };
    qv::Button* pause = makeButton(ButtonMapper::ButtonTypes::PAUSE);
    qv::Button* unpause = makeButton(ButtonMapper::ButtonTypes::UNPAUSE);
    // A value outside the enum, which matches none of the mapper's cases.
    qv::Button* unknown = makeButton(static_cast<ButtonMapper::ButtonTypes>(7));
    step(1);

    EXPECT_EQ(unknown->onClick.listenerCount(), 0);
    pause->click();
    EXPECT_EQ(gm.State, States::PAUSE);
    pause->click();
    EXPECT_EQ(gm.State, States::PLAY);
    // UNPAUSE is bound to the same toggle as PAUSE, so pressed during play it pauses.
    unpause->click();
    EXPECT_EQ(gm.State, States::PAUSE);
}

TEST_F(GameManagerTest, RestartAndExitButtonsChangeSceneFromWhereTheButtonShows) {
    const struct {
        ButtonMapper::ButtonTypes type;
        const char* scene;
    } cases[] = {{ButtonMapper::ButtonTypes::RESTART, "Game"}, {ButtonMapper::ButtonTypes::EXIT, "Main"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        qv::Handle<GameManager> gm = &startGame();
        qv::GameObject* o = qv::GameObject::create("Button");
        // Away from the origin, so that a cover which ignored the button's position would be seen
        // to open in the wrong place.
        o->transform().setPosition({2.f, 1.f, 0.f});
        auto* button = o->addComponent<qv::Button>();
        o->addComponent<ButtonMapper>()->buttonType = c.type;
        step(1);
        // Taken before the click, while the camera that shows the button is still there.
        qv::Vec3 expected = qv::Camera::main()->worldToScreenPoint({2.f, 1.f, 0.f});

        button->click();
        SceneSwitcher* switcher = SceneSwitcher::Instance();
        EXPECT_EQ(switcher->sceneName(), c.scene);
        qv::Vec3 cover = switcher->transform().find("Image")->position();
        EXPECT_NEAR(cover.x, expected.x, 0.01f);
        EXPECT_NEAR(cover.y, expected.y, 0.01f);
        step(51);
        // For RESTART the scene has the same name before and after, so only the empty handle shows
        // that it was loaded anew.
        EXPECT_FALSE(gm);
        EXPECT_EQ(qv::SceneManager::activeSceneName(), c.scene);
    }
}

}  // namespace
