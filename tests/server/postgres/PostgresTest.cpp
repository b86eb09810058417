#include "PostgresDatabase.h"
#include "server/BoardHarness.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";

// Runs a PostgreSQL tool and waits: as the postgres user when the test runs as root (the
// tools refuse root), else as the test's own user. The exit code, or -1.
int runTool(std::vector<std::string> args, const fs::path& logFile) {
    if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(log, 1);
        dup2(log, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A PostgreSQL cluster of its own in a temporary folder, listening on a socket there only.
class ThrowawayCluster {
public:
    ThrowawayCluster() {
        if (geteuid() == 0) {
            fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
            chownAll(dir_.path());
        }
        log_ = dir_ / "postgres.log";
        const std::string data = (dir_ / "data").string();
        ready_ = runTool({kBin + "initdb", "-D", data, "-U", "board", "--auth=trust", "--no-sync", "-E", "UTF8"},
                         dir_ / "initdb.log") == 0 &&
                 runTool({kBin + "pg_ctl", "-D", data, "-l", log_.string(), "-w", "-o",
                          "-c listen_addresses='' -k " + dir_.path().string() + " -p 5432 -c fsync=off", "start"},
                         dir_ / "pg_ctl.log") == 0;
    }
    ~ThrowawayCluster() {
        runTool({kBin + "pg_ctl", "-D", (dir_ / "data").string(), "-m", "immediate", "stop"}, dir_ / "pg_ctl.log");
    }
    bool ready() const { return ready_; }
    std::string why() const { return readFile(dir_ / "initdb.log") + readFile(dir_ / "pg_ctl.log"); }
    std::string address() const { return "postgresql:///postgres?host=" + dir_.path().string() + "&port=5432&user=board"; }
    const TempFolder& dir() const { return dir_; }

private:
    // The folder is made by root; the cluster's files are the postgres user's.
    static void chownAll(const fs::path& p) {
        const passwd* user = getpwnam("postgres");
        if (user) chown(p.c_str(), user->pw_uid, user->pw_gid);
    }

    TempFolder dir_;
    fs::path log_;
    bool ready_ = false;
};


// A board process of the real binary on the cluster: its port (read from its first line).
struct BoardProcess {
    pid_t pid = -1;
    int port = -1;
    BoardProcess(const std::string& db, const fs::path& logFile) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(log, 2);
            execl(QUIVVLE_BOARD_BINARY, QUIVVLE_BOARD_BINARY, "--db", db.c_str(), "--port", "0", "--workers", "2",
                  "--content", QUIVVLE_CONTENT_DIR, nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        close(fds[0]);
        const std::size_t at = line.find("127.0.0.1:");
        if (at != std::string::npos) port = std::atoi(line.c_str() + at + 10);
    }
    ~BoardProcess() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// Two board processes on one database: runs sent to either are replayed by whichever worker
// takes them first, each by one, and both answer the same boards and ranks.
TEST(PostgresTest, TwoServersShareTheJobsAndAgree) {
    ASSERT_GT(playthroughClaim(), 0) << "the game's own run of the playthrough did not end";
    ThrowawayCluster cluster;
    ASSERT_TRUE(cluster.ready()) << cluster.why();
    BoardProcess a(cluster.address(), cluster.dir() / "a.log"), b(cluster.address(), cluster.dir() / "b.log");
    ASSERT_GT(a.port, 0) << readFile(cluster.dir() / "a.log");
    ASSERT_GT(b.port, 0) << readFile(cluster.dir() / "b.log");

    // The same game with a pointer move after its game over: each a run of its own that plays the same.
    constexpr int kPlayers = 8;
    std::vector<int> statuses(kPlayers);
    std::vector<std::thread> clients;
    for (int p = 0; p < kPlayers; ++p)
        clients.emplace_back([&, p] {
            const std::string script = playthrough() + std::to_string(2600 + p) + " move 10 10\n";
            const Reply r = postJson(a.port, "/api/runs", runBody(script, 1, playthroughClaim(), Install::numbered(p), "P" + std::to_string(p)).dump());
            statuses[p] = r.status;
        });
    for (std::thread& t : clients) t.join();
    for (int p = 0; p < kPlayers; ++p) EXPECT_EQ(statuses[p], 201) << p;

    // A claim the replay does not bear out, sent to the other server, is refused there too.
    EXPECT_EQ(postJson(b.port, "/api/runs", runBody(playthrough(), 1, playthroughClaim() + 1, Install::numbered(50)).dump()).status, 422);
    // A run already on the board through one server is not another player's through the other.
    const std::string first = playthrough() + "2600 move 10 10\n";
    EXPECT_EQ(postJson(b.port, "/api/runs", runBody(first, 1, playthroughClaim(), Install::numbered(51)).dump()).status, 409);

    const Reply topA = getJson(a.port, "/api/top?n=20"), topB = getJson(b.port, "/api/top?n=20");
    EXPECT_EQ(topA.body["entries"].size(), static_cast<std::size_t>(kPlayers));
    EXPECT_EQ(topA.body, topB.body);
    EXPECT_EQ(getJson(a.port, "/api/top?day=today").body, getJson(b.port, "/api/top?day=today").body);
    for (int p = 0; p < kPlayers; ++p) {
        const std::string path = "/api/players/" + Install::numbered(p).id;
        const Reply fromA = getJson(a.port, path);
        EXPECT_EQ(fromA.body["allTime"]["rank"], 1);  // every one of them at the same distance
        EXPECT_EQ(fromA.body, getJson(b.port, path).body);
    }

    // Both servers' workers took jobs, though every run was sent to the first.
    PostgresDatabase db(cluster.address(), 1);
    std::set<std::string> takers;
    db.transaction(false, [&](SqlTransaction& tx) {
        for (const SqlRow& row : tx.query("SELECT DISTINCT taken_by FROM jobs WHERE status = 201"))
            takers.insert(row[0].value_or(""));
    });
    EXPECT_EQ(takers.size(), 2u);
}

// Many submissions to two servers on one database, the replays stood in for: every run is
// replayed exactly once (no job taken twice, none left), and the ranks are right.
TEST(PostgresTest, ManySubmissionsToTwoServersAreEachReplayedOnce) {
    ThrowawayCluster cluster;
    ASSERT_TRUE(cluster.ready()) << cluster.why();
    PostgresDatabase dbA(cluster.address(), 8), dbB(cluster.address(), 8);
    ClaimedScoreVerifier verifierA, verifierB;
    BoardConfig config = testConfig();
    config.workers = 3;
    config.maxWaiting = 1000;
    RunningBoard a(config, dbA, verifierA), b(config, dbB, verifierB);

    constexpr int kClients = 20, kRunsEach = 10;
    std::map<std::string, std::int64_t> bestOf;
    std::mutex mutex;
    std::vector<int> statuses;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            const Install me = Install::numbered(1000 + c);
            for (int r = 0; r < kRunsEach; ++r) {
                const std::int64_t score = 2000 + (c % 7) * 10 + r;
                const std::string script = stubRun(c, r, score);
                const int port = (c + r) % 2 ? a.port() : b.port();
                const Reply reply = postJson(port, "/api/runs", runBody(script, r, score, me).dump());
                std::lock_guard lock(mutex);
                statuses.push_back(reply.status);
                if (reply.status == 201) bestOf[me.id] = std::max(bestOf[me.id], score);
            }
        });
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), kClients * kRunsEach);
    EXPECT_EQ(verifierA.calls() + verifierB.calls(), kClients * kRunsEach);
    EXPECT_GT(verifierA.calls(), 0);
    EXPECT_GT(verifierB.calls(), 0);
    for (const auto& [install, best] : bestOf) {
        const auto better = std::count_if(bestOf.begin(), bestOf.end(), [&](const auto& o) { return o.second > best; });
        const Reply me = getJson(a.port(), "/api/players/" + install);
        EXPECT_EQ(me.body["allTime"]["best"], best);
        EXPECT_EQ(me.body["allTime"]["rank"], better + 1);
    }
}

}  // namespace
