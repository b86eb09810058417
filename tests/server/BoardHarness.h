#pragma once

// The board server started in the test's own process on 127.0.0.1, and what its tests send it.
// Only the board's tests include this (they link quivvle_board_lib).

#include "BoardServer.h"
#include "BuildId.h"
#include "ProcessVerifier.h"
#include "SqliteDatabase.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#ifndef QUIVVLE_CONTENT_DIR
#error "the board's tests replay with the game's own content"
#endif

/// The board's own replay mode, with the game's content and the standard limits (or less game
/// time: a run that has not ended by then never ends for the test).
inline std::unique_ptr<ProcessVerifier> gameVerifier(int maxSeconds = ReplayLimits{}.maxSeconds) {
    ReplayLimits limits;
    limits.maxSeconds = maxSeconds;
#if defined(__SANITIZE_ADDRESS__)
    // A checked Debug build replays some twenty times slower than a release.
    limits.memoryBytes = 0;
    limits.cpuSeconds = 200;
    limits.wallSeconds = 600;
#endif
    return std::make_unique<ProcessVerifier>(QUIVVLE_BOARD_BINARY, QUIVVLE_CONTENT_DIR, limits);
}

/// A stand-in verifier for the tests of queueing and storage only: it believes the claim
/// written in the script's "# score N" comment (a run without one does not end).
class ClaimedScoreVerifier final : public Verifier {
public:
    explicit ClaimedScoreVerifier(std::chrono::milliseconds delay = {}) : delay_(delay) {}
    ReplayOutcome replay(std::uint32_t, const std::string& script) override {
        calls_++;
        std::this_thread::sleep_for(delay_);
        ReplayOutcome outcome;
        const std::size_t at = script.find("# score ");
        if (at == std::string::npos) {
            outcome.kind = ReplayOutcome::Kind::NoGameOver;
            return outcome;
        }
        outcome.kind = ReplayOutcome::Kind::GameOver;
        outcome.score = std::strtoll(script.c_str() + at + 8, nullptr, 10);
        return outcome;
    }
    int calls() const { return calls_; }

private:
    std::chrono::milliseconds delay_;
    std::atomic<int> calls_{0};
};

/// A script for the stand-in verifier: an event that makes it a run of its own, and its claim.
inline std::string stubRun(int player, int run, std::int64_t score) {
    return "1 move " + std::to_string(player + 1) + " " + std::to_string(run + 1) + "\n# score " +
           std::to_string(score) + "\n";
}

/// The playthrough fixture: a new player's first game from the menu with seed 1, to its game over.
inline std::string playthrough() { return readFile(std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input"); }

/// What the game itself makes of the playthrough, as a client would claim it: the stored total
/// distance of its game over, as the board's hundredths. -1 when the game did not end.
inline std::int64_t playthroughClaimOnce() {
    TempFolder dir;
    // Restart is pressed at frame 2500, after the game over.
    if (runQuivvle({"--headless", "--seed", "1", "--frames", "2500", "--input",
                    std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input", "--data-dir", (dir / "data").string()},
                   dir / "err") != 0)
        return -1;
    const nlohmann::json settings = nlohmann::json::parse(readFile(dir / "data" / "settings.json"), nullptr, false);
    if (!settings.is_object() || !settings["values"].contains("distance")) return -1;
    return boardScore(settings["values"]["distance"]["float"].get<float>());
}
inline std::int64_t playthroughClaim() {
    static const std::int64_t claim = playthroughClaimOnce();
    return claim;
}

/// Limits wide enough that a test's many submissions from one address all count.
inline BoardConfig testConfig() {
    BoardConfig config;
    config.rules.buildId = boardBuildId();
    config.perAddress = {100000, std::chrono::milliseconds(1)};
    config.perInstall = {100000, std::chrono::milliseconds(1)};
    return config;
}

/// A board serving on a free port of 127.0.0.1 until the end of the scope.
class RunningBoard {
public:
    RunningBoard(BoardConfig config, Database& db, Verifier& verifier) : server_(std::move(config), db, verifier) {
        port_ = server_.bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.serve(); });
    }
    ~RunningBoard() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    BoardServer& server() { return server_; }

private:
    BoardServer server_;
    int port_ = -1;
    std::thread thread_;
};

/// A status and JSON body (null when the body is not JSON); status -1 when no answer came.
struct Reply {
    int status = -1;
    nlohmann::json body;
};

inline Reply toReply(const httplib::Result& r) {
    Reply reply;
    if (!r) return reply;
    reply.status = r->status;
    reply.body = nlohmann::json::parse(r->body, nullptr, false);
    return reply;
}

inline Reply getJson(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    return toReply(client.Get(path.c_str()));
}

/// Posts and, as a client does, asks again for a verdict still coming (202: the replays queue
/// longer than a submission waits on a machine this busy, or under a sanitizer).
inline Reply postJson(int port, const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(120, 0);
    Reply reply = toReply(client.Post(path.c_str(), body, "application/json"));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(15);
    while (reply.status == 202 && reply.body.contains("job") && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        reply = getJson(port, "/api/jobs/" + std::to_string(reply.body["job"].get<std::int64_t>()));
    }
    return reply;
}

/// A player's install: its public id and its secret key, as the client makes them.
struct Install {
    std::string id;
    std::string key;
    static Install numbered(int n) {
        const std::string digits = std::to_string(n);
        return {"install-" + std::string(12 - std::min<std::size_t>(digits.size(), 12), '0') + digits,
                "key-" + std::string(40, 'k') + digits};
    }
};

inline nlohmann::json runBody(const std::string& script, std::int64_t seed, std::int64_t distance,
                              const Install& install, const std::string& name = "Ann") {
    return {{"build", boardBuildId()}, {"seed", seed},         {"script", script}, {"distance", distance},
            {"name", name},            {"install", install.id}, {"key", install.key}};
}
