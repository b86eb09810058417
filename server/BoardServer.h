#pragma once

#include "BoardStore.h"
#include "JobWorkers.h"
#include "RateLimiter.h"
#include "Submission.h"
#include "Verifier.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

struct BoardConfig {
    SubmissionRules rules;
    /// Replays run at once by this server (each in its own process).
    int workers = 2;
    /// Jobs waiting or running across every server on the database; past it a submission gets 429.
    int maxWaiting = 64;
    std::size_t maxBodyBytes = 512 * 1024;
    RateLimit perInstall{5, std::chrono::milliseconds(10000)};
    RateLimit perAddress{30, std::chrono::milliseconds(1000)};
    /// How long a submission waits for its verdict before it is answered 202 with its job.
    int answerWaitMs = 60000;
    /// A job taken this long ago whose verdict never came (its server died) is taken again.
    std::int64_t staleJobMs = 180000;
    /// Milliseconds since 1970 (UTC); day boards follow it.
    std::function<std::int64_t()> nowMs;
};

/// The board's HTTP/JSON interface:
///   POST /api/runs               a run to verify and rank (JSON: build, seed, script, distance,
///                                name, install, key); 201 ranked, 200 already ranked, 202 still
///                                replaying (see /api/jobs/ID), 4xx/5xx {"error": reason}
///   GET  /api/jobs/ID            a submission's verdict, as POST /api/runs answers it
///   GET  /api/top?n=N[&day=D]    the all-time board's top N, or day D's ("today": the UTC day)
///   GET  /api/players/INSTALL[?day=D]  a player's best and rank, all time and on that day
///   GET  /api/runs/ID            a ranked run's seed and input script, to watch it
///   GET  /api/health             the build this board verifies
class BoardServer {
public:
    BoardServer(BoardConfig config, Database& db, Verifier& verifier);
    ~BoardServer();

    /// Binds the address (port 0: any free one); the port, or -1.
    int bind(const std::string& host, int port);
    /// Serves until stop(); false when it could not.
    bool serve();
    void stop();

    BoardStore& store() { return store_; }
    /// The UTC day of a time, "YYYY-MM-DD".
    static std::string dayOf(std::int64_t ms);

private:
    void routes();

    BoardConfig config_;
    BoardStore store_;
    JobWorkers workers_;
    RateLimiter byInstall_;
    RateLimiter byAddress_;
    std::atomic<bool> stopping_{false};
    std::unique_ptr<httplib::Server> http_;
};
