#include "platform/services/QueuedLeaderboardService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Report = qv::QueuedLeaderboardService::Report;

/// A service that notes every report it is given and answers as told.
struct RecordingService final : qv::LeaderboardService {
    void authenticate(Completion done) override { done(signIn); }
    void reportScore(std::int64_t score, const std::string& board, Completion done) override {
        received.push_back({board, score});
        done(accepts.empty() ? acceptAll : accepts[received.size() - 1]);
    }
    void showLeaderboard() override {}

    bool signIn = true;
    bool acceptAll = true;
    std::vector<bool> accepts;  // per report in order, when set
    std::vector<Report> received;
};

TEST(QueuedLeaderboardService, TurnedDownReportsAreSentAgainAtTheNextSignInInOrderOnceEach) {
    TempFolder folder;
    const auto file = folder / "leaderboard-waiting.json";
    const std::vector<Report> made{{"QV_distance", 300}, {"QV_distance", 500}, {"QV_distance", 400}};
    {
        RecordingService offline;
        offline.acceptAll = false;
        qv::QueuedLeaderboardService queue(offline, file);
        std::vector<bool> answers;
        for (const Report& r : made) queue.reportScore(r.score, r.board, [&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(answers, std::vector<bool>(3, false));
        EXPECT_EQ(queue.waiting(), made);
    }

    // The next run: a sign-in that fails sends nothing; the next good one sends all three.
    RecordingService online;
    online.signIn = false;
    qv::QueuedLeaderboardService queue(online, file);
    EXPECT_EQ(queue.waiting(), made);
    queue.authenticate([](bool) {});
    EXPECT_TRUE(online.received.empty());

    online.signIn = true;
    online.accepts = {true, false, true};  // the second is turned down again
    bool signedIn = false;
    queue.authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(online.received, made);
    EXPECT_EQ(queue.waiting(), (std::vector<Report>{{"QV_distance", 500}}));

    // Only the one still waiting goes at the sign-in after, and nothing after that.
    online.received.clear();
    online.accepts.clear();
    queue.authenticate([](bool) {});
    queue.authenticate([](bool) {});
    EXPECT_EQ(online.received, (std::vector<Report>{{"QV_distance", 500}}));
    EXPECT_TRUE(queue.waiting().empty());
    EXPECT_TRUE(qv::QueuedLeaderboardService(online, file).waiting().empty());
}

}  // namespace
