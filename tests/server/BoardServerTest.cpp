#include "server/BoardHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string metres(std::int64_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld m", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The playthrough's game over comes before its Restart at frame 2500; a replay that has not
// ended by 50 s of play (frame 3000) is as refused as one that plays all ten minutes, and much
// sooner.
struct Board {
    TempFolder dir;
    SqliteDatabase db{(dir / "board.sqlite").string()};
    std::unique_ptr<ProcessVerifier> verifier = gameVerifier(50);
    RunningBoard board{testConfig(), db, *verifier};
};

// The replay's limit is game time too: a run at 120 Hz plays twice the frames of a 60 Hz one
// before it is stopped, one at 30 Hz half.
TEST(BoardServerTest, AReplayStopsAfterItsGameTimeAtTheRunsFrameRate) {
    struct Case {
        const char* script;
        int frames;
    };
    const Case cases[] = {{"", 300}, {"0 dt 0.008333333\n", 600}, {"0 dt 0.033333335\n", 150}};
    std::unique_ptr<ProcessVerifier> verifier = gameVerifier(5);
    for (const Case& c : cases) {
        const ReplayOutcome outcome = verifier->replay(1, c.script);
        EXPECT_EQ(outcome.kind, ReplayOutcome::Kind::NoGameOver) << c.script << outcome.why;
        EXPECT_EQ(outcome.frames, c.frames) << c.script;
    }
}

// The recorded game, replayed by the board's own engine, is ranked; watching it gives back
// the same seed and script, and sending it again (a client that lost the answer) counts once.
TEST(BoardServerTest, ARecordedGameIsVerifiedRankedAndServedForWatching) {
    ASSERT_GT(playthroughClaim(), 0) << "the game's own run of the playthrough did not end";
    Board b;
    const Install ann = Install::numbered(1);
    const Reply first = postJson(b.board.port(), "/api/runs", runBody(playthrough(), 1, playthroughClaim(), ann).dump());
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.body["distance"], playthroughClaim());
    EXPECT_EQ(first.body["allTime"]["rank"], 1);
    EXPECT_EQ(first.body["today"]["best"], playthroughClaim());

    const Reply again = postJson(b.board.port(), "/api/runs", runBody(playthrough(), 1, playthroughClaim(), ann).dump());
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body["run"], first.body["run"]);

    const Reply top = getJson(b.board.port(), "/api/top?n=10");
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["name"], "Ann");
    EXPECT_EQ(top.body["entries"][0]["distance"], playthroughClaim());
    EXPECT_EQ(getJson(b.board.port(), "/api/top?day=today").body["entries"].size(), 1u);

    const Reply me = getJson(b.board.port(), "/api/players/" + ann.id);
    EXPECT_EQ(me.body["allTime"]["rank"], 1) << me.body;

    const Reply run = getJson(b.board.port(), "/api/runs/" + std::to_string(first.body["run"].get<int>()));
    ASSERT_EQ(run.status, 200);
    EXPECT_EQ(run.body["seed"], 1);
    EXPECT_EQ(run.body["script"], playthrough());
    EXPECT_EQ(run.body["build"], boardBuildId());
}

// What the replay refuses, each with the reason the player is told; none of them reaches a board.
TEST(BoardServerTest, RunsTheReplayDoesNotBearOutAreRefused) {
    struct Case {
        const char* what;
        std::string script;
        std::int64_t seed;
        std::int64_t distance;
        std::string reason;
    };
    const Case cases[] = {
        {"the distance raised by a hundredth", playthrough(), 1, playthroughClaim() + 1,
         "ends in a game over at " + metres(playthroughClaim()) + ", not at the claimed " + metres(playthroughClaim() + 1)},
        {"the last throw let go elsewhere", replaced(playthrough(), "1121 up 185 0", "1121 up 300 100"), 1,
         playthroughClaim(), "does not end in a game over"},
        {"another game's seed", playthrough(), 2, playthroughClaim(), "not at the claimed " + metres(playthroughClaim())},
        {"no throw at all", "30 down 640 195\n32 up 640 195\n", 1, 0, "does not end in a game over"},
    };
    Board b;
    std::vector<Reply> replies(std::size(cases));
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        clients.emplace_back([&, i] {
            const Case& c = cases[i];
            replies[i] = postJson(b.board.port(), "/api/runs", runBody(c.script, c.seed, c.distance, Install::numbered(2)).dump());
        });
    for (std::thread& t : clients) t.join();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(replies[i].status, 422) << cases[i].what << ": " << replies[i].body;
        EXPECT_NE(replies[i].body.value("error", "").find(cases[i].reason), std::string::npos)
            << cases[i].what << ": " << replies[i].body;
    }
    EXPECT_TRUE(getJson(b.board.port(), "/api/top").body["entries"].empty());
}

// A run is its player's: another install cannot take it, nor post under an install id it
// does not hold the key of; a run of another build is not replayed by this one.
TEST(BoardServerTest, RunsAreBoundToTheirInstallAndBuild) {
    Board b;
    const Install ann = Install::numbered(3), eve = Install::numbered(4);
    ASSERT_EQ(postJson(b.board.port(), "/api/runs", runBody(playthrough(), 1, playthroughClaim(), ann).dump()).status, 201);

    // Watching gives anyone the script; with comments of their own it is still the same game.
    for (const std::string& copy : {playthrough(), "# mine now\n" + replaced(playthrough(), "1107 down", "1107   down")}) {
        const Reply copied = postJson(b.board.port(), "/api/runs", runBody(copy, 1, playthroughClaim(), eve).dump());
        EXPECT_EQ(copied.status, 409) << copied.body;
    }

    Install forged = eve;
    forged.id = ann.id;
    const Reply impostor = postJson(b.board.port(), "/api/runs",
                                    runBody(playthrough() + "# another\n", 1, playthroughClaim(), forged, "Eve").dump());
    EXPECT_EQ(impostor.status, 403) << impostor.body;

    // The reason names the build, also one with a name longer than a reason quotes.
    std::string longName = "release-x";
    while (longName.size() < 100) longName += "\xc3\xa9";
    for (const std::string& build : {std::string("release-0.9"), longName}) {
        nlohmann::json other = runBody(playthrough() + "# built elsewhere\n", 1, playthroughClaim(), ann);
        other["build"] = build;
        const Reply wrongBuild = postJson(b.board.port(), "/api/runs", other.dump());
        EXPECT_EQ(wrongBuild.status, 422) << build;
        EXPECT_NE(wrongBuild.body.value("error", "").find(build.substr(0, 11)), std::string::npos) << wrongBuild.body;
    }

    const Reply top = getJson(b.board.port(), "/api/top");
    ASSERT_EQ(top.body["entries"].size(), 1u);
    EXPECT_EQ(top.body["entries"][0]["name"], "Ann");
}

// The replay process stops at its CPU budget: a run cannot hold a worker longer than that.
TEST(BoardServerTest, AReplayOverItsCpuBudgetIsStopped) {
    ReplayLimits limits;
    limits.cpuSeconds = 1;
#if defined(__SANITIZE_ADDRESS__)
    limits.memoryBytes = 0;
#endif
    ProcessVerifier verifier(QUIVVLE_BOARD_BINARY, QUIVVLE_CONTENT_DIR, limits);
    // The last throw let go elsewhere: the jelly never dies, so the replay plays all ten
    // minutes (about 2 s of CPU).
    const ReplayOutcome outcome = verifier.replay(1, replaced(playthrough(), "1121 up 185 0", "1121 up 300 100"));
    EXPECT_EQ(outcome.kind, ReplayOutcome::Kind::Failed);
    EXPECT_NE(outcome.why.find("CPU"), std::string::npos) << outcome.why;
}

}  // namespace
