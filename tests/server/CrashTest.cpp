#include "server/BoardHarness.h"
#include "support/TempFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A board in a child process of its own on this database: its port, and its process id.
std::pair<int, pid_t> startBoardProcess(const std::string& dbPath) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        SqliteDatabase db(dbPath);
        ClaimedScoreVerifier verifier;
        BoardConfig config = testConfig();
        config.workers = 4;
        config.maxWaiting = 1000;
        BoardServer server(config, db, verifier);
        const int port = server.bind("127.0.0.1", 0);
        if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
        close(fds[1]);
        server.serve();
        _exit(0);
    }
    close(fds[1]);
    int port = -1;
    if (read(fds[0], &port, sizeof port) != sizeof port) port = -1;
    close(fds[0]);
    return {port, pid};
}

// The board is killed (SIGKILL: no clean-up of any kind) while clients are submitting; the
// board started again on the same file still holds every score it had answered 201 for.
TEST(CrashTest, EveryAcknowledgedScoreSurvivesAKill) {
    TempFolder dir;
    const std::string dbPath = (dir / "board.sqlite").string();
    auto [port, pid] = startBoardProcess(dbPath);
    ASSERT_GT(port, 0);

    struct Acknowledged {
        std::string install;
        std::int64_t run;
        std::int64_t distance;
    };
    std::mutex mutex;
    std::vector<Acknowledged> acknowledged;
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&, c, port = port, pid = pid] {
            const Install me = Install::numbered(500 + c);
            for (int r = 0; !killed && r < 400; ++r) {
                const std::int64_t score = 100 + r;
                const std::string script = stubRun(c, r, score);
                const Reply reply = postJson(port, "/api/runs", runBody(script, 1, score, me).dump());
                if (reply.status != 201) continue;
                std::lock_guard lock(mutex);
                acknowledged.push_back({me.id, reply.body["run"], score});
                // At once after an answer, while the others are mid-request: a board that
                // answered before its commit would lose what it just answered for.
                if (acknowledged.size() == 150) {
                    kill(pid, SIGKILL);
                    killed = true;
                }
            }
        });
    for (std::thread& t : clients) t.join();
    ASSERT_TRUE(killed) << "the board answered too few runs";
    waitpid(pid, nullptr, 0);

    auto [again, againPid] = startBoardProcess(dbPath);
    ASSERT_GT(again, 0);
    std::map<std::string, std::int64_t> bestOf;
    for (const Acknowledged& a : acknowledged) {
        const Reply run = getJson(again, "/api/runs/" + std::to_string(a.run));
        EXPECT_EQ(run.status, 200) << a.run;
        EXPECT_EQ(run.body["distance"], a.distance) << a.run;
        bestOf[a.install] = std::max(bestOf[a.install], a.distance);
    }
    for (const auto& [install, best] : bestOf)
        EXPECT_GE(getJson(again, "/api/players/" + install).body["allTime"]["best"], best) << install;
    kill(againPid, SIGKILL);
    waitpid(againPid, nullptr, 0);
}

}  // namespace
