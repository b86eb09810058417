/*
 * Checks what the local leaderboard writes to its JSON file and what it accepts back from it.
 * Scores are reported to one service and read by a second one on the same path, or the file is
 * written by hand before the service is made. Loading happens in the constructor, so the file and
 * the log capture have to be ready before that.
 */
#include "platform/services/LocalLeaderboardService.h"
#include "platform/scene/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(LocalLeaderboardService, KeepsAcceptedScoresBestFirstAcrossRuns) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    auto file = dir / "leaderboard.json";
    {
        // The inner scope ends this service before the next one opens the file, so the scores read
        // later can only have come from disk.
        qv::LocalLeaderboardService board(file);
        std::vector<bool> answers;
        for (long long s : {950LL, 91250LL, 4200LL}) board.reportScore(s, "QV_distance", [&](bool ok) { answers.push_back(ok); });
        // Read straight after the loop, so each answer has to arrive before reportScore returns.
        EXPECT_EQ(answers, std::vector<bool>(3, true));
    }
    qv::LocalLeaderboardService reopened(file);
    EXPECT_EQ(reopened.scores("QV_distance"), (std::vector<std::int64_t>{91250, 4200, 950}));
    EXPECT_TRUE(reopened.scores("other").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.json.tmp"));
}

TEST(LocalLeaderboardService, TheFailureSettingsAnswerFalseAndKeepNothing) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    qv::LocalLeaderboardService board(dir / "leaderboard.json", {.failSignIn = true, .failReports = true});
    // Both start as true, so a callback that is never called fails the test just like a wrong
    // answer.
    bool signedIn = true, accepted = true;
    board.authenticate([&](bool ok) { signedIn = ok; });
    board.reportScore(100, "QV_distance", [&](bool ok) { accepted = ok; });
    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(board.scores("QV_distance").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.json"));
}

TEST(LocalLeaderboardService, StoredScoresOfZeroOrLessAreDroppedOnLoad) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // service reads it. The first number is the lowest 64-bit value, which has to parse without
    // overflow.
    std::ofstream(dir / "leaderboard.json") << "{\"QV_distance\": [-9223372036854775808, -150, 0, 4200]}";
    qv::Log::Capture log;
    qv::LocalLeaderboardService board(dir / "leaderboard.json");
    board.setBoardFormat("QV_distance", {"Best distances", 2, " m"});
    EXPECT_EQ(board.scores("QV_distance"), (std::vector<std::int64_t>{4200}));
    EXPECT_EQ(board.formattedScores("QV_distance", 10), (std::vector<std::string>{"42.00 m"}));
    EXPECT_TRUE(log.contains("[leaderboard] dropped the stored score -9223372036854775808 on QV_distance"));
}

}  // namespace
