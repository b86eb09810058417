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
};

}  // namespace qv
