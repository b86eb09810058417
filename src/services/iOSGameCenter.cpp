/*
 * Passes sign-in, score and board requests to the engine's leaderboard service, which is looked up
 * afresh for each request. When there is none, sign-in and score reports run their own answer
 * function with false, so both end in the same log lines as a refusal by the service. Opening the
 * board then does nothing beyond the logged error.
 */
#include "services/iOSGameCenter.h"

#include "platform/scene/Engine.h"
#include "platform/services/LeaderboardService.h"

namespace {
// The service app/ provides; without one every request answers as failed.
qv::LeaderboardService* service() {
    qv::Engine* engine = qv::Engine::current();
    qv::LeaderboardService* s = engine ? engine->service<qv::LeaderboardService>() : nullptr;
    if (!s) qv::Log::error("[leaderboard] no leaderboard service");
    return s;
}
}  // namespace

void iOSGameCenter::start() {
    if (qv::LeaderboardService* s = service()) {
        // A static function serves as the callback, so the answer needs no live component.
        s->authenticate(&iOSGameCenter::ProcessAuthentication);
    } else {
        ProcessAuthentication(false);
    }
}

void iOSGameCenter::ReportScore(std::int64_t score, const std::string& leaderboardID) {
    qv::Log::info("Reporting score " + std::to_string(score) + " on leaderboard " + leaderboardID);
    auto answered = [](bool success) { qv::Log::info(success ? "Reported score successfully" : "Failed to report score"); };
    if (qv::LeaderboardService* s = service()) {
        s->reportScore(score, leaderboardID, answered);
    } else {
        answered(false);
    }
}

void iOSGameCenter::ShowLeaderboards() {
    if (qv::LeaderboardService* s = service()) s->showLeaderboard();
}

void iOSGameCenter::ProcessAuthentication(bool success) {
    qv::Log::info(success ? "Authenticated, checking achievements" : "Failed to authenticate");
}
