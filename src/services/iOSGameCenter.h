#pragma once

#include "core/SceneSingleton.h"

#include <cstdint>
#include <string>

/// Talks to the platform's leaderboard: signs the player in before its first frame, reports
/// scores and opens the board screen. Failures are only logged.
class iOSGameCenter : public SceneSingleton<iOSGameCenter> {
    QV_COMPONENT(iOSGameCenter)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "iOSGameCenter"};

    void start() override;

    void ReportScore(std::int64_t score, const std::string& leaderboardID);
    void ShowLeaderboards();
    /// The sign-in's answer.
    static void ProcessAuthentication(bool success);
};
