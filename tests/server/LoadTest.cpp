#include "server/BoardHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Many clients at once, each submitting its player's runs: none is lost or counted twice,
// and the boards rank every player by their best. The replay is stood in for (each real one
// costs a third of a CPU second), so this measures the queue, the workers and the store.
TEST(LoadTest, ManyClientsAtOnceLoseNoRunAndRankEveryPlayerRight) {
    constexpr int kClients = 50, kRunsEach = 20;
    TempFolder dir;
    SqliteDatabase db((dir / "board.sqlite").string());
    ClaimedScoreVerifier verifier;
    BoardConfig config = testConfig();
    config.workers = 4;
    config.maxWaiting = kClients * kRunsEach;
    RunningBoard board(config, db, verifier);

    std::mutex mutex;
    std::map<std::string, std::int64_t> bestOf;  // install id -> best distance
    std::vector<int> statuses;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            const Install me = Install::numbered(100 + c);
            httplib::Client client("127.0.0.1", board.port());
            client.set_tcp_nodelay(true);
            client.set_read_timeout(120, 0);
            for (int r = 0; r < kRunsEach; ++r) {
                // Distinct scores, with ties between players at their best.
                const std::int64_t score = 1000 + (c % 17) * 100 + r * 7;
                const std::string script = stubRun(c, r, score);
                const Reply reply = toReply(client.Post("/api/runs", runBody(script, r, score, me).dump(), "application/json"));
                std::lock_guard lock(mutex);
                statuses.push_back(reply.status);
                if (reply.status == 201) bestOf[me.id] = std::max(bestOf[me.id], score);
            }
        });
    for (std::thread& t : clients) t.join();

    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), kClients * kRunsEach) ;
    EXPECT_EQ(verifier.calls(), kClients * kRunsEach);
    const Reply top = getJson(board.port(), "/api/top?n=100");
    ASSERT_EQ(top.body["entries"].size(), static_cast<std::size_t>(kClients)) << top.body;
    std::vector<std::int64_t> bests;
    for (const auto& [install, best] : bestOf) bests.push_back(best);
    std::sort(bests.rbegin(), bests.rend());
    for (std::size_t i = 0; i < bests.size(); ++i) {
        const auto& entry = top.body["entries"][i];
        EXPECT_EQ(entry["distance"], bests[i]) << i;
        // Rank: one more than the players with a better best.
        const auto better = std::count_if(bests.begin(), bests.end(), [&](std::int64_t b) { return b > bests[i]; });
        EXPECT_EQ(entry["rank"], better + 1) << i;
    }
    for (const auto& [install, best] : bestOf) {
        const Reply me = getJson(board.port(), "/api/players/" + install);
        const auto better = std::count_if(bests.begin(), bests.end(), [&](std::int64_t b) { return b > best; });
        EXPECT_EQ(me.body["allTime"]["best"], best);
        EXPECT_EQ(me.body["allTime"]["rank"], better + 1);
        EXPECT_EQ(me.body["today"]["rank"], better + 1);
    }
}

// A full queue answers 429 at once, with a Retry-After, rather than taking runs it cannot
// replay in time; once the queue drains, submissions are taken again.
TEST(LoadTest, AFullQueueAnswersTooManyRequests) {
    TempFolder dir;
    SqliteDatabase db((dir / "board.sqlite").string());
    ClaimedScoreVerifier slow(std::chrono::milliseconds(300));
    BoardConfig config = testConfig();
    config.workers = 1;
    config.maxWaiting = 2;
    RunningBoard board(config, db, slow);

    std::vector<std::thread> clients;
    std::vector<int> statuses(6);
    for (int c = 0; c < 6; ++c)
        clients.emplace_back([&, c] {
            const std::string script = stubRun(c, 0, 500 + c);
            statuses[c] = postJson(board.port(), "/api/runs", runBody(script, 1, 500 + c, Install::numbered(200 + c)).dump()).status;
        });
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), 2);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), 4);
    EXPECT_EQ(postJson(board.port(), "/api/runs", runBody(stubRun(300, 0, 9), 1, 9, Install::numbered(300)).dump()).status, 201);
}

// A replay slower than a submission waits is answered 202 with its job, and the job then gives
// the same verdict and standing the submission would have.
TEST(LoadTest, AVerdictThatComesLateIsFetchedThroughItsJob) {
    TempFolder dir;
    SqliteDatabase db((dir / "board.sqlite").string());
    ClaimedScoreVerifier slow(std::chrono::milliseconds(400));
    BoardConfig config = testConfig();
    config.answerWaitMs = 50;
    RunningBoard board(config, db, slow);
    httplib::Client client("127.0.0.1", board.port());
    const Install ann = Install::numbered(400);
    const Reply waiting = toReply(client.Post("/api/runs", runBody(stubRun(1, 1, 321), 1, 321, ann).dump(), "application/json"));
    ASSERT_EQ(waiting.status, 202) << waiting.body;
    const std::string job = "/api/jobs/" + std::to_string(waiting.body["job"].get<std::int64_t>());
    Reply verdict = getJson(board.port(), job);
    for (int tries = 0; verdict.status == 202 && tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        verdict = getJson(board.port(), job);
    }
    EXPECT_EQ(verdict.status, 201) << verdict.body;
    EXPECT_EQ(verdict.body["distance"], 321);
    EXPECT_EQ(verdict.body["allTime"]["rank"], 1);
}

// One install, or one address, sending faster than a player could play is slowed down.
TEST(LoadTest, RateLimitsHoldPerInstallAndPerAddress) {
    TempFolder dir;
    SqliteDatabase db((dir / "board.sqlite").string());
    ClaimedScoreVerifier verifier;
    BoardConfig config = testConfig();
    config.perInstall = {3, std::chrono::hours(1)};
    config.perAddress = {5, std::chrono::hours(1)};
    RunningBoard board(config, db, verifier);
    auto send = [&](int install, int n) {
        const std::string script = stubRun(install, n, n);
        return postJson(board.port(), "/api/runs", runBody(script, 1, n, Install::numbered(install)).dump()).status;
    };
    EXPECT_EQ(send(1, 1), 201);
    EXPECT_EQ(send(1, 2), 201);
    EXPECT_EQ(send(1, 3), 201);
    EXPECT_EQ(send(1, 4), 429);  // the install's fourth
    EXPECT_EQ(send(2, 5), 201);  // the address's fifth
    EXPECT_EQ(send(3, 6), 429);  // the address's sixth, from a fresh install
}

}  // namespace
