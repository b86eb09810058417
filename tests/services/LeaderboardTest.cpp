/*
 * Covers the leaderboard from the stored file up to the game's own component. The plain tests
 * build a LocalLeaderboardService on a temporary file and check order, failure settings and
 * loading. The fixture tests hand such a service to the engine, let iOSGameCenter sign in and
 * report through it, and then compare the log lines with what the board kept. Frames matter there:
 * sign-in is checked after a step, while reports are checked straight after the call.
 */
#include "platform/services/LocalLeaderboardService.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "services/LeaderBoardButton.h"
#include "services/iOSGameCenter.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(LocalLeaderboardService, KeepsAcceptedScoresBestFirstAcrossRuns) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    auto file = dir / "leaderboard.json";
    {
        qv::LocalLeaderboardService board(file);
        std::vector<bool> answers;
        // The scores come in unsorted, so the order read back later shows the sorting. The answers
        // are compared right after the loop, so each callback has to run before then.
        for (long long s : {950LL, 91250LL, 4200LL}) board.reportScore(s, "QV_distance", [&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(answers, std::vector<bool>(3, true));
    }
    // The first service has been destroyed by now, so what this one returns was read from the
    // file.
    qv::LocalLeaderboardService reopened(file);
    EXPECT_EQ(reopened.scores("QV_distance"), (std::vector<std::int64_t>{91250, 4200, 950}));
    EXPECT_TRUE(reopened.scores("other").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.json.tmp"));
}

TEST(LocalLeaderboardService, TheFailureSettingsAnswerFalseAndKeepNothing) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    qv::LocalLeaderboardService board(dir / "leaderboard.json", {.failSignIn = true, .failReports = true});
    // Both flags start as true, so a callback that is never called fails the test just as a wrong
    // answer does.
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
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // service opens it.
    std::ofstream(dir / "leaderboard.json") << "{\"QV_distance\": [-9223372036854775808, -150, 0, 4200]}";
    // Capturing starts before the service is built, so lines logged while it loads are heard too.
    qv::Log::Capture log;
    qv::LocalLeaderboardService board(dir / "leaderboard.json");
    board.setBoardFormat("QV_distance", {"Best distances", 2, " m"});
    EXPECT_EQ(board.scores("QV_distance"), (std::vector<std::int64_t>{4200}));
    EXPECT_EQ(board.formattedScores("QV_distance", 10), (std::vector<std::string>{"42.00 m"}));
    EXPECT_TRUE(log.contains("[leaderboard] dropped the stored score -9223372036854775808 on QV_distance"));
}

class iOSGameCenterTest : public EngineFixture {
protected:
    void useBoard(qv::LocalLeaderboardService::Options options) {
        board_ = std::make_unique<qv::LocalLeaderboardService>(dir_ / "leaderboard.json", options);
        // The engine gets a bare pointer while board_ keeps ownership. As a fixture member, board_
        // is still there when TearDown destroys the engine.
        engine().provide<qv::LeaderboardService>(board_.get());
    }
    TempFolder dir_;
    std::unique_ptr<qv::LocalLeaderboardService> board_;
};

TEST_F(iOSGameCenterTest, SignsInBeforeItsFirstFrameAndReportsWithItsLogLines) {
    useBoard({});
    iOSGameCenter* center = qv::GameObject::create("iOSGameCenter")->addComponent<iOSGameCenter>();
    step(1);
    EXPECT_EQ(log().count("Authenticated, checking achievements"), 1);

    center->ReportScore(91250, "QV_distance");
    center->ReportScore(950, "QV_distance");  // neither waits for the other
    // No frame runs between the two reports and these checks, so both answers must arrive inside
    // ReportScore.
    EXPECT_EQ(log().count("Reporting score 91250 on leaderboard QV_distance"), 1);
    EXPECT_EQ(log().count("Reported score successfully"), 2);
    EXPECT_EQ(board_->scores("QV_distance"), (std::vector<std::int64_t>{91250, 950}));
}

TEST_F(iOSGameCenterTest, AFailedSignInIsLoggedOnceAndReportsStillGo) {
    useBoard({.failSignIn = true});
    // The scene holds no such component yet, so Instance() has to make one, on an object with the
    // name checked below.
    iOSGameCenter* center = iOSGameCenter::Instance();
    EXPECT_EQ(center->gameObject().name(), "iOSGameCenter");
    // Three frames with a single failure line show that sign-in is not tried again each frame.
    step(3);
    EXPECT_EQ(log().count("Failed to authenticate"), 1);
    center->ReportScore(4200, "QV_distance");
    EXPECT_EQ(board_->scores("QV_distance"), (std::vector<std::int64_t>{4200}));
}

TEST_F(iOSGameCenterTest, AFailedReportIsLoggedAndLost) {
    useBoard({.failReports = true});
    iOSGameCenter::Instance()->ReportScore(4200, "QV_distance");
    EXPECT_EQ(log().count("Failed to report score"), 1);
    EXPECT_TRUE(board_->scores("QV_distance").empty());
}

TEST_F(iOSGameCenterTest, WithoutAServiceEveryRequestAnswersAsFailed) {
    // useBoard is not called here, so the component finds no service and must still log both
    // failures.
    iOSGameCenter* center = iOSGameCenter::Instance();
    step(1);
    center->ReportScore(1, "QV_distance");
    EXPECT_EQ(log().count("Failed to authenticate"), 1);
    EXPECT_EQ(log().count("Failed to report score"), 1);
    EXPECT_TRUE(log().contains("[leaderboard] no leaderboard service"));
}

TEST_F(iOSGameCenterTest, TheLeaderboardButtonMakesTheComponentWhichSignsIn) {
    useBoard({});
    qv::GameObject* o = qv::GameObject::create("LeaderboardButton");
    auto* button = o->addComponent<qv::Button>();
    o->addComponent<LeaderBoardButton>();
    // Reported straight to the board with an empty completion, so the click has a score to list
    // before iOSGameCenter exists.
    board_->reportScore(777, "QV_distance", {});

    button->click();
    EXPECT_NE(qv::find("iOSGameCenter"), nullptr);
    // The board is listed within the click, while the sign-in line is checked after the new
    // component has had a frame.
    EXPECT_TRUE(log().contains("[leaderboard] QV_distance: 777"));
    step(1);
    EXPECT_EQ(log().count("Authenticated, checking achievements"), 1);
}

}  // namespace
