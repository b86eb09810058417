#include "BoardHarness.h"
#include "Backends.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "flow/DistanceFormat.h"
#include "flow/GameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Notice.h"
#include "replay/RunKeeper.h"
#include "services/LeaderBoardButton.h"
#include "support/QueuedInput.h"
#include "world/ScreenPoints.h"
#include "platform/services/BoardLeaderboardService.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The game with the board at `address`, its data in `data`, playing the playthrough's first
// game to its game over (the record is reported there) and handing over every answer; or, with
// no script, a player's pointer the test moves.
struct Client {
    Client(const std::string& address, const std::filesystem::path& data,
           const std::string& script = std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input",
           const std::function<void(qv::SettingsStore&)>& chosen = {}) {
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 1;
        options.boardAddress = address;
        runtime = std::make_unique<Runtime>(options);
        if (chosen) chosen(runtime->settings());
        BackendOptions backendOptions;
        backendOptions.inputScript = script;
        std::string error;
        EXPECT_TRUE(installBackends(*runtime, backendOptions, backends, error)) << error;
        backends.input->addSource(&pointer);
        EXPECT_TRUE(runtime->startScene("Main"));
    }
    void playToGameOver() {
        const std::string& key = SettingsKeys::distance.name;
        runtime->run(3000, [&] { return runtime->settings().hasKey(key); });
        ASSERT_TRUE(runtime->settings().hasKey(key)) << "the game did not end";
        runtime->board()->finishRequests();
    }
    /// Presses and lets go on a control, as a finger does, and hands over what the board answered.
    void press(const qv::GameObject& control) {
        const qv::Vec2 at = toScreenPoint(worldPointOf(control)).xy();
        pointer.pointer(qv::RawInput::Kind::PointerDown, at);
        runtime->run(2);
        pointer.pointer(qv::RawInput::Kind::PointerUp, at);
        runtime->run(2);
        runtime->board()->finishRequests();
        runtime->run(1);
    }
    /// The menu's Leaderboard button, pressed; the board screen is open once it returns.
    void openBoard() {
        runtime->run(30);
        LeaderBoardButton* button = qv::findObjectOfType<LeaderBoardButton>();
        ASSERT_TRUE(button) << "no Leaderboard button on the menu";
        press(button->gameObject());
        ASSERT_TRUE(qv::LeaderboardScreen::current()) << "the board screen did not open";
    }
    RuntimeOptions options;
    std::unique_ptr<Runtime> runtime;
    Backends backends;
    QueuedInput pointer;
};

bool gameOver() {
    GameManager* manager = qv::findObjectOfType<GameManager>();
    return manager && manager->State == GameManager::States::GAMEOVER;
}

std::string address(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// What the open board screen says, line by line.
std::vector<std::string> boardScreenTexts(Runtime& runtime) {
    runtime.board()->showLeaderboard();
    runtime.board()->finishRequests();
    std::vector<std::string> out;
    if (qv::GameObject* screen = qv::LeaderboardScreen::current())
        for (qv::Text* t : screen->getComponentsInChildren<qv::Text>()) out.push_back(t->text);
    return out;
}

bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A board replaying with the game's own verifier, on the test's limits or the given ones.
struct Board {
    explicit Board(const BoardConfig& config = testConfig()) : board(config, db, *verifier) {}
    TempFolder dir;
    SqliteDatabase db{(dir / "board.sqlite").string()};
    std::unique_ptr<ProcessVerifier> verifier = gameVerifier(50);
    RunningBoard board;
};

// The client plays the playthrough to its game over: the record is reported, nothing waits to
// be sent again, and the board's top (in `top`) holds that record alone, at the game's distance.
void playToARankedRecord(int port, Client& client, Reply& top) {
    qv::Log::Capture log;
    client.playToGameOver();
    EXPECT_TRUE(log.contains("Reported score successfully")) << log.text();
    EXPECT_TRUE(client.runtime->reports().waiting().empty());
    top = getJson(port, "/api/top?n=10");
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["distance"], playthroughClaim());
}

// A new player's first game, sent by the game itself with the run it recorded: the board's
// replay ranks it first, at the game's own distance, under this install.
TEST(BoardClientTest, AGamesRecordIsSentWithItsRunAndRanked) {
    ASSERT_GT(playthroughClaim(), 0);
    Board b;
    TempFolder data;
    Client client(address(b.board.port()), data.path());
    Reply top;
    ASSERT_NO_FATAL_FAILURE(playToARankedRecord(b.board.port(), client, top));
    const std::string install = client.runtime->board()->identity().install;
    const Reply mine = getJson(b.board.port(), "/api/players/" + install);
    EXPECT_EQ(mine.body["allTime"]["rank"], 1) << mine.body;

    // The board screen: the world's and the day's best, and the player's own rank.
    const std::string metresText = std::to_string(playthroughClaim() / 100) + "." +
                                   std::to_string(playthroughClaim() % 100 / 10) + std::to_string(playthroughClaim() % 10) + " m";
    const std::string name = client.runtime->board()->playerName();
    const std::vector<std::string> screen = boardScreenTexts(*client.runtime);
    EXPECT_TRUE(shows(screen, "World")) << ::testing::PrintToString(screen);
    EXPECT_TRUE(shows(screen, "1.") && shows(screen, name) && shows(screen, metresText)) << ::testing::PrintToString(screen);
    EXPECT_TRUE(shows(screen, "#1  " + metresText)) << ::testing::PrintToString(screen);
    EXPECT_FALSE(shows(screen, qv::BoardLeaderboardService::kOffline));
    // The day's board is one press away, with the same run on it.
    qv::GameObject* today = qv::find("ShowBoard");
    ASSERT_TRUE(today);
    EXPECT_EQ(today->getComponentInChildren<qv::Text>()->text, "Today");
    client.press(*today);
    std::vector<std::string> day;
    for (qv::Text* t : qv::LeaderboardScreen::current()->getComponentsInChildren<qv::Text>()) day.push_back(t->text);
    EXPECT_TRUE(shows(day, "Today") && shows(day, name) && shows(day, metresText)) << ::testing::PrintToString(day);

    // Watching the screen's top run: what the client fetches plays the same game again.
    qv::BoardLeaderboardService& board = *client.runtime->board();
    ASSERT_EQ(board.shownTopRuns().size(), 1u);
    EXPECT_EQ(board.shownTopRuns()[0].runId, top.body["entries"][0]["run"].get<std::int64_t>());
    std::optional<qv::BoardLeaderboardService::StoredRun> watched;
    std::string why;
    board.fetchRun(board.shownTopRuns()[0].runId, [&](auto run, const std::string& reason) {
        watched = run;
        why = reason;
    });
    board.finishRequests();
    ASSERT_TRUE(watched) << why;
    EXPECT_EQ(watched->seed, 1u);
    EXPECT_EQ(watched->name, board.playerName());
    const ReplayOutcome again = gameVerifier(50)->replay(watched->seed, watched->script);
    EXPECT_EQ(again.score, playthroughClaim()) << again.why;
    board.fetchRun(watched->id + 1, [&](auto run, const std::string& reason) {
        watched = run;
        why = reason;
    });
    board.finishRequests();
    EXPECT_FALSE(watched);
    EXPECT_EQ(why, "no such run");
}

// Another player opens the board from the menu and presses Watch on the world's best run: the
// run is fetched from the board and plays in the game from the scene it began in, the jelly
// where it was in every frame, to its game over at the distance it was ranked with; none of it
// counts as the watching player's game.
TEST(BoardClientTest, WatchOnTheBoardPlaysTheTopRunToItsEnd) {
    ASSERT_GT(playthroughClaim(), 0);
    Board b;
    GhostRun played;
    {
        TempFolder data;
        Client player(address(b.board.port()), data.path());
        player.playToGameOver();
        player.runtime->run(60);
        ASSERT_TRUE(player.runtime->runs().lastRun());
        played = *player.runtime->runs().lastRun();
    }
    ASSERT_EQ(getJson(b.board.port(), "/api/top?n=10").body["entries"][0]["distance"], playthroughClaim());

    TempFolder data;
    Client watcher(address(b.board.port()), data.path(), "");
    qv::Log::Capture log;
    watcher.openBoard();
    ASSERT_FALSE(qv::find("Watch-2")) << "a Watch beside a run that is not there";
    qv::GameObject* watch = qv::find("Watch-1");
    ASSERT_TRUE(watch) << "no Watch beside the board's run";
    watcher.press(*watch);
    EXPECT_TRUE(log.contains("[board] watching the run ")) << log.text();
    watcher.runtime->run(3000, gameOver);
    ASSERT_TRUE(gameOver()) << "the watched run did not end\n" << log.text().substr(0, 3000);
    EXPECT_TRUE(log.contains("[game] new game in Main with seed 1")) << "it starts where the run began";
    watcher.runtime->run(60);
    const GhostRun& again = qv::findObjectOfType<RunKeeper>()->run();
    ASSERT_EQ(again.frameCount(), played.frameCount());
    for (int f = 0; f < played.frameCount(); f += 7)
        for (int i = 0; i < played.vertexCount; ++i) {
            ASSERT_EQ(again.frame(f)[i].x, played.frame(f)[i].x) << "frame " << f;
            ASSERT_EQ(again.frame(f)[i].y, played.frame(f)[i].y) << "frame " << f;
        }
    EXPECT_EQ(qv::findObjectOfType<GameManager>()->distanceText->text, formatMetres(played.distance) + "m");
    EXPECT_FALSE(watcher.runtime->settings().hasKey(SettingsKeys::distance.name)) << "the watched run scored";
    EXPECT_EQ(getJson(b.board.port(), "/api/top?n=10").body["entries"].size(), 1u);
}

// A run Watch cannot fetch (the board gone since the screen showed it, or a run of an earlier
// build, which this build would not play as it was played) is said so on the screen, and
// nothing plays: the menu and the board stay.
TEST(BoardClientTest, ARunThatCannotBeFetchedIsSaidSoAndNothingPlays) {
    struct Case {
        const char* name;
        const char* build;  // the board's, and its run's
        bool boardGone;
        const char* said;
    };
    const Case cases[] = {
        {"the board gone", nullptr, true, "This run cannot be watched: "},
        {"another build's run", "an-earlier-build", false, "This run cannot be watched: the run was played on build an-earlier-build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        SqliteDatabase db{(dir / "board.sqlite").string()};
        ClaimedScoreVerifier verifier;
        BoardConfig config = testConfig();
        if (c.build) config.rules.buildId = c.build;
        auto board = std::make_unique<RunningBoard>(config, db, verifier);
        const int port = board->port();
        nlohmann::json run = runBody(stubRun(0, 0, 4200), 7, 4200, Install::numbered(1));
        run["build"] = config.rules.buildId;
        ASSERT_EQ(postJson(port, "/api/runs", run.dump()).status, 201);

        TempFolder data;
        Client watcher(address(port), data.path(), "");
        qv::Log::Capture log;
        watcher.openBoard();
        qv::GameObject* watch = qv::find("Watch-1");
        ASSERT_TRUE(watch);
        if (c.boardGone) board.reset();
        watcher.press(*watch);
        watcher.runtime->run(90);
        qv::GameObject* notice = qv::Notice::current();
        ASSERT_TRUE(notice) << log.text();
        EXPECT_EQ(notice->getComponentInChildren<qv::Text>()->text.rfind(c.said, 0), 0u)
            << notice->getComponentInChildren<qv::Text>()->text;
        EXPECT_TRUE(log.contains("cannot be watched")) << log.text();
        EXPECT_FALSE(log.contains("[board] watching the run")) << log.text();
        EXPECT_EQ(watcher.runtime->runs().level(), RunBook::Level::Drawn);
        EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
        EXPECT_TRUE(qv::LeaderboardScreen::current());
    }
}

// A game played with "drag back to cancel" on, whose player drags back on to the jelly and
// lets go there before the first fling: the pull is dropped. The same script with the setting
// off launches that pull and ends elsewhere, so the board verifies the game only when the run
// carries the setting and the replay plays with it.
TEST(BoardClientTest, ARunIsReplayedWithTheSettingsItWasPlayedWith) {
    std::string script = playthrough();
    const std::string menuPlay = "32 up 640 195\n";
    ASSERT_NE(script.find(menuPlay), std::string::npos);
    script.insert(script.find(menuPlay) + menuPlay.size(),
                  "150 down 362 219\n153 move 272 112\n156 move 362 219\n160 up 362 219\n");
    TempFolder files;
    writeFile(files / "cancelled.input", script);
    Board b;
    TempFolder data;
    Client client(address(b.board.port()), data.path(), (files / "cancelled.input").string(),
                  [](qv::SettingsStore& s) { s.setInt(SettingsKeys::dragCancel.name, 1); });
    qv::Log::Capture log;
    client.playToGameOver();
    EXPECT_TRUE(log.contains("Reported score successfully")) << log.text();
    const Reply top = getJson(b.board.port(), "/api/top?n=10");
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body << log.text();
    const std::int64_t played = static_cast<std::int64_t>(
        client.runtime->settings().getFloat(SettingsKeys::distance.name) * 100.f);
    EXPECT_EQ(top.body["entries"][0]["distance"], played);
    // Watching the run gives back the setting it was played with.
    const Reply run = getJson(b.board.port(), "/api/runs/" + std::to_string(top.body["entries"][0]["run"].get<int>()));
    EXPECT_NE(run.body["script"].get<std::string>().find("setting dragCancel 1\n"), std::string::npos) << run.body;
}

// Played with the board down, the record waits in the data folder; the next game with the
// board up sends it at its sign-in, and it is ranked once however often the game signs in again.
TEST(BoardClientTest, ARecordMadeOfflineArrivesOnceWhenTheBoardIsBack) {
    ASSERT_GT(playthroughClaim(), 0);
    TempFolder data;
    std::string install;
    {
        // Nothing listens on port 1 of this machine.
        Client offline("http://127.0.0.1:1", data.path());
        offline.playToGameOver();
        ASSERT_EQ(offline.runtime->reports().waiting().size(), 1u);
        EXPECT_TRUE(shows(boardScreenTexts(*offline.runtime), qv::BoardLeaderboardService::kOffline));
        EXPECT_FALSE(qv::find("Watch-1")) << "a Watch on a board that cannot be reached";
        EXPECT_FALSE(offline.runtime->reports().waiting()[0].script.empty());
        install = offline.runtime->board()->identity().install;
    }
    Board b;
    {
        Client online(address(b.board.port()), data.path());
        EXPECT_EQ(online.runtime->board()->identity().install, install) << "a new install id on the second start";
        EXPECT_EQ(online.runtime->reports().waiting().size(), 1u);
        // The game signs in as its scene starts; the same game again sets no new record.
        online.runtime->settings().deleteKey(SettingsKeys::distance.name);
        online.playToGameOver();
        EXPECT_TRUE(online.runtime->reports().waiting().empty());
        for (int again = 0; again < 2; ++again) {
            online.runtime->reports().authenticate({});
            online.runtime->board()->finishRequests();
        }
    }
    const Reply top = getJson(b.board.port(), "/api/top?n=10");
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["distance"], playthroughClaim());
}

// A replay that outlasts the board's wait is answered 202 with its job: the game asks after the
// verdict until it comes, so the record is ranked and nothing waits to be sent again.
TEST(BoardClientTest, ARecordStillReplayingIsFollowedToItsVerdict) {
    ASSERT_GT(playthroughClaim(), 0);
    BoardConfig config = testConfig();
    config.answerWaitMs = 0;
    Board b(config);
    TempFolder data;
    Client client(address(b.board.port()), data.path());
    Reply top;
    playToARankedRecord(b.board.port(), client, top);
}

// A board that refuses the run (here: it checks another build's runs) has the final word: the
// record is dropped, with the board's reason in the log, and not kept to be sent again.
TEST(BoardClientTest, ARecordTheBoardRefusesIsDroppedWithItsReason) {
    ASSERT_GT(playthroughClaim(), 0);
    BoardConfig config = testConfig();
    config.rules.buildId = "another-build";
    Board b(config);
    TempFolder data;
    Client client(address(b.board.port()), data.path());
    qv::Log::Capture log;
    client.playToGameOver();
    EXPECT_TRUE(log.contains("was refused: ")) << log.text();
    EXPECT_TRUE(log.contains("it is not sent again")) << log.text();
    EXPECT_TRUE(client.runtime->reports().waiting().empty());
}

}  // namespace
