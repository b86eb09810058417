/*
 * Runs the Game Center component against a local leaderboard kept in a temporary folder, and
 * checks both the scores it stores and the lines it logs. A test chooses a board that works, one
 * that fails sign-in or one that fails reports, or provides none at all. Sign-in is checked after
 * frames have been stepped, while reports and the button's click are checked straight after the
 * call. The last test comes in through the leaderboard button instead of making the component
 * itself.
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
#include <memory>
#include <string>
#include <vector>

namespace {

class iOSGameCenterTest : public EngineFixture {
protected:
    void useBoard(qv::LocalLeaderboardService::Options options) {
        board_ = std::make_unique<qv::LocalLeaderboardService>(dir_ / "leaderboard.json", options);
        // The engine is given a bare pointer while the fixture keeps ownership, so the board has
        // to stay a member: it is then still there when TearDown destroys the engine.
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
    EXPECT_EQ(log().count("Reporting score 91250 on leaderboard QV_distance"), 1);
    EXPECT_EQ(log().count("Reported score successfully"), 2);
    EXPECT_EQ(board_->scores("QV_distance"), (std::vector<std::int64_t>{91250, 950}));
}

TEST_F(iOSGameCenterTest, AFailedSignInIsLoggedOnceAndReportsStillGo) {
    useBoard({.failSignIn = true});
    iOSGameCenter* center = iOSGameCenter::Instance();
    EXPECT_EQ(center->gameObject().name(), "iOSGameCenter");
    // Three frames rather than one, so a failure logged again on each frame would break the count
    // of 1.
    step(3);
    EXPECT_EQ(log().count("Failed to authenticate"), 1);
    center->ReportScore(4200, "QV_distance");
    EXPECT_EQ(board_->scores("QV_distance"), (std::vector<std::int64_t>{4200}));
}

TEST_F(iOSGameCenterTest, AFailedReportIsLoggedAndLost) {
    useBoard({.failReports = true});
    // No frame has run yet, so this report goes out ahead of the sign-in that the other tests step
    // for.
    iOSGameCenter::Instance()->ReportScore(4200, "QV_distance");
    EXPECT_EQ(log().count("Failed to report score"), 1);
    EXPECT_TRUE(board_->scores("QV_distance").empty());
}

TEST_F(iOSGameCenterTest, WithoutAServiceEveryRequestAnswersAsFailed) {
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
    // Goes straight to the board, so there is a score to list before the component exists; the
    // empty last argument means no callback.
    board_->reportScore(777, "QV_distance", {});

    button->click();
    EXPECT_NE(qv::find("iOSGameCenter"), nullptr);
    EXPECT_TRUE(log().contains("[leaderboard] QV_distance: 777"));
    step(1);
    EXPECT_EQ(log().count("Authenticated, checking achievements"), 1);
}

}  // namespace
