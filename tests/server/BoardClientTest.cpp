#include "BoardHarness.h"
#include "Backends.h"
#include "Runtime.h"
#include "core/SettingsKeys.h"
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
// game to its game over (the record is reported there) and handing over every answer.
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
        EXPECT_TRUE(runtime->startScene("Main"));
    }
    void playToGameOver() {
        const std::string& key = SettingsKeys::distance.name;
        runtime->run(3000, [&] { return runtime->settings().hasKey(key); });
        ASSERT_TRUE(runtime->settings().hasKey(key)) << "the game did not end";
        runtime->board()->finishRequests();
    }
    RuntimeOptions options;
    std::unique_ptr<Runtime> runtime;
    Backends backends;
};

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

struct Board {
    TempFolder dir;
    SqliteDatabase db{(dir / "board.sqlite").string()};
    std::unique_ptr<ProcessVerifier> verifier = gameVerifier(50);
    RunningBoard board{testConfig(), db, *verifier};
};

// A new player's first game, sent by the game itself with the run it recorded: the board's
// replay ranks it first, at the game's own distance, under this install.
TEST(BoardClientTest, AGamesRecordIsSentWithItsRunAndRanked) {
    ASSERT_GT(playthroughClaim(), 0);
    Board b;
    TempFolder data;
    Client client(address(b.board.port()), data.path());
    qv::Log::Capture log;
    client.playToGameOver();
    EXPECT_TRUE(log.contains("Reported score successfully")) << log.text();
    EXPECT_TRUE(client.runtime->reports().waiting().empty());
    const Reply top = getJson(b.board.port(), "/api/top?n=10");
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["distance"], playthroughClaim());
    const std::string install = client.runtime->board()->identity().install;
    const Reply mine = getJson(b.board.port(), "/api/players/" + install);
    EXPECT_EQ(mine.body["allTime"]["rank"], 1) << mine.body;

    // The board screen: the world's and the day's best, and the player's own rank.
    const std::vector<std::string> screen = boardScreenTexts(*client.runtime);
    const std::string row = "1. " + client.runtime->board()->playerName() + "  " +
                            std::to_string(playthroughClaim() / 100) + "." + std::to_string(playthroughClaim() % 100 / 10) +
                            std::to_string(playthroughClaim() % 10) + " m";
    EXPECT_TRUE(shows(screen, "World") && shows(screen, "Today")) << ::testing::PrintToString(screen);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), row), 2) << row << ::testing::PrintToString(screen);
    EXPECT_TRUE(shows(screen, "#1  " + row.substr(row.rfind("  ") + 2))) << ::testing::PrintToString(screen);
    EXPECT_FALSE(shows(screen, qv::BoardLeaderboardService::kOffline));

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

// A board that refuses the run (here: it checks another build's runs) has the final word: the
// record is dropped, with the board's reason in the log, and not kept to be sent again.
TEST(BoardClientTest, ARecordTheBoardRefusesIsDroppedWithItsReason) {
    ASSERT_GT(playthroughClaim(), 0);
    TempFolder dir;
    SqliteDatabase db{(dir / "board.sqlite").string()};
    std::unique_ptr<ProcessVerifier> verifier = gameVerifier(50);
    BoardConfig config = testConfig();
    config.rules.buildId = "another-build";
    RunningBoard board{config, db, *verifier};
    TempFolder data;
    Client client(address(board.port()), data.path());
    qv::Log::Capture log;
    client.playToGameOver();
    EXPECT_TRUE(log.contains("was refused: ")) << log.text();
    EXPECT_TRUE(log.contains("it is not sent again")) << log.text();
    EXPECT_TRUE(client.runtime->reports().waiting().empty());
}

}  // namespace
