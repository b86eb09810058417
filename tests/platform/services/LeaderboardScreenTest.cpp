/*
 * Checks leaderboard scores twice, as formatted text rows and as the screen built from them.
 * Scores go in as whole numbers in the board's smallest unit, and setBoardFormat decides how many
 * of their digits stand behind the point. The screen tests call showLeaderboard() and then compare
 * the text found under LeaderboardScreen::current() with the expected strings. Frames are stepped
 * where an object that was closed or replaced has to be gone from the scene.
 */
#include "platform/services/LeaderboardScreen.h"
#include "platform/services/LocalLeaderboardService.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> texts(qv::GameObject& root) {
    std::vector<std::string> out;
    for (qv::Text* t : root.getComponentsInChildren<qv::Text>()) out.push_back(t->text);
    return out;
}

// The whole text has to be equal, so looking for "1." finds a rank label but not a score such as
// "91.00 m".
bool has(const std::vector<std::string>& xs, const std::string& x) {
    return std::find(xs.begin(), xs.end(), x) != xs.end();
}

TEST(LocalLeaderboardService, ScoresReadInTheBoardsUnitBestFirst) {
    struct Case { const char* name; int decimals; const char* suffix; std::vector<std::int64_t> reported; std::vector<std::string> rows; };
    // With two decimals 26930 reads "269.30" and 5 is padded to "0.05". INT64_MIN has no positive
    // counterpart in 64 bits, so a formatter that simply negated it would overflow.
    const Case cases[] = {
        {"hundredths of a metre", 2, " m", {5, 26930, 912}, {"269.30 m", "9.12 m", "0.05 m"}},
        {"behind the start", 2, " m", {-150}, {"-1.50 m"}},
        {"the lowest score there is", 2, " m", {INT64_MIN}, {"-92233720368547758.08 m"}},
        {"whole points", 0, "", {42, 7}, {"42", "7"}},
    };
    for (const Case& c : cases) {
        // A new service for each case keeps the scores of one case out of the rows of the next.
        qv::LocalLeaderboardService board{std::filesystem::path{}};
        board.setBoardFormat("b", {"Board", c.decimals, c.suffix});
        for (std::int64_t s : c.reported) board.reportScore(s, "b", [](bool) {});
        EXPECT_EQ(board.formattedScores("b", 10), c.rows) << c.name;
    }
}

class LeaderboardScreenTest : public EngineFixture {
protected:
    qv::LocalLeaderboardService board{std::filesystem::path{}};
};

TEST_F(LeaderboardScreenTest, ShowsTheFormattedBoardOverTheGameAndClosesWithItsButton) {
    board.setBoardFormat("QV_distance", {"Best distances", 2, " m"});
    for (std::int64_t s : {5440, 26930}) board.reportScore(s, "QV_distance", [](bool) {});
    board.showLeaderboard();
    qv::GameObject* screen = qv::LeaderboardScreen::current();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> shown = texts(*screen);
    EXPECT_TRUE(has(shown, "Best distances"));
    EXPECT_TRUE(has(shown, "269.30 m"));
    EXPECT_TRUE(has(shown, "54.40 m"));
    EXPECT_FALSE(has(shown, qv::LeaderboardScreen::kEmptyRow));

    step();
    screen->getComponentInChildren<qv::Button>()->click();
    // The click itself has to clear current(). The object is only required to be gone from the
    // scene after the next frame.
    EXPECT_EQ(qv::LeaderboardScreen::current(), nullptr);
    step();
    EXPECT_EQ(qv::find(qv::LeaderboardScreen::kObjectName), nullptr);
}

TEST_F(LeaderboardScreenTest, AnEmptyBoardSaysSoAndShowingAgainReplacesTheScreen) {
    board.showLeaderboard();
    // No frame runs between the two calls, so the second one meets a screen that was only just
    // opened.
    board.showLeaderboard();
    step();
    int open = 0;
    // Counts every object of that name, because a lookup by name gives a single object and would
    // hide a leftover screen. Each comparison adds 0 or 1.
    for (qv::GameObject* o : qv::allObjects()) open += o->name() == qv::LeaderboardScreen::kObjectName;
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(has(texts(*qv::LeaderboardScreen::current()), qv::LeaderboardScreen::kEmptyRow));
}

TEST_F(LeaderboardScreenTest, ThePlayersOwnBestShowsUnderYourBestReportedOrNot) {
    const struct {
        const char* name;
        std::vector<std::int64_t> reported;
        std::optional<std::int64_t> best;
        // The best comes from the player's own record, not from the reported rows: 950 with no
        // reports shows "9.50 m" but no rank "1.". A best of 0 is treated like no best at all, so
        // the empty row appears instead of "0.00 m".
        std::vector<std::string> shown, notShown;
    } cases[] = {
        {"a first game, never reported", {}, 950, {"Your best", "9.50 m"}, {"No scores yet", "1."}},
        {"a record reported since", {950, 26930}, 26930, {"Your best", "269.30 m", "1.", "2.", "9.50 m"}, {"No scores yet"}},
        {"no game yet", {}, std::nullopt, {"No scores yet"}, {"Your best"}},
        {"a best of nothing", {}, 0, {"No scores yet"}, {"Your best", "0.00 m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's board of the same name, so each case starts without scores or a
        // player's best from the case before.
        qv::LocalLeaderboardService board{std::filesystem::path{}};
        board.setBoardFormat("QV_distance", {"Best distances", 2, " m"});
        for (std::int64_t s : c.reported) board.reportScore(s, "QV_distance", [](bool) {});
        const std::optional<std::int64_t> best = c.best;
        // The service is given a function to ask for the best, not a number. The lambda holds its
        // own copy of the value.
        board.setPlayerBest("QV_distance", [best] { return best; });
        board.showLeaderboard();
        std::vector<std::string> shown = texts(*qv::LeaderboardScreen::current());
        for (const std::string& t : c.shown) EXPECT_TRUE(has(shown, t)) << t;
        for (const std::string& t : c.notShown) EXPECT_FALSE(has(shown, t)) << t;
        step();
    }
}

}  // namespace
