#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

/// The platform's leaderboard: sign-in, score reports and its own board screen. Completions
/// are called on the main thread, exactly once per request.
class LeaderboardService {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~LeaderboardService() = default;

    /// Signs the local player in; done(true) on success.
    virtual void authenticate(Completion done) = 0;
    /// Reports a score on a board; done(true) when the service accepted it.
    virtual void reportScore(std::int64_t score, const std::string& boardId, Completion done) = 0;
    /// Shows the service's own board screen over the game.
    virtual void showLeaderboard() = 0;

    /// The game that made a score, as the game recorded it: enough for a board that replays
    /// runs to check the score.
    struct Run {
        std::uint32_t seed = 0;
        std::string script;
    };
    enum class Verdict {
        Accepted,
        TryLater,  // not reached, or turned down for a passing reason: worth sending again
        Refused,   // turned down for good (the run does not make the score); `why` says why
    };
    using RunCompletion = std::function<void(Verdict verdict, const std::string& why)>;
    /// Reports a score with its run. A service that does not check runs reports the score.
    virtual void reportRun(std::int64_t score, const std::string& boardId, const Run& run, RunCompletion done) {
        (void)run;
        reportScore(score, boardId, [done = std::move(done)](bool success) {
            if (done) done(success ? Verdict::Accepted : Verdict::TryLater, {});
        });
    }
};

}  // namespace qv
