#include "replay/RunBook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A run as the recorder gives it: the seed of the level it was played on.
GhostRun runOf(float distance, std::uint32_t seed) {
    GhostRun run;
    run.seed = seed;
    run.distance = distance;
    run.addFrame({{1.f, 2.f, 0.f}, {2.f, 3.f, 0.f}});
    return run;
}

// A book with its runs in memory on a clock the test moves.
struct Book {
    std::int64_t now = 1799020799;  // 2027-01-03 23:59:59 UTC
    RunBook book{{}, DayClock([this] { return now; }), "Main"};
};

TEST(RunBookTest, TheDaysLevelIsPlayedOnTheDaysSeedUntilTheMenu) {
    Book b;
    EXPECT_FALSE(b.book.seedForLoad("Game")) << "a drawn level before any choice";
    b.book.chooseDaily();
    EXPECT_EQ(b.book.seedForLoad("Game"), DayClock::seedOf("2027-01-03"));
    EXPECT_EQ(b.book.seedForLoad("Game"), DayClock::seedOf("2027-01-03")) << "Restart races the same level";
    EXPECT_FALSE(b.book.seedForLoad("Main"));
    EXPECT_FALSE(b.book.seedForLoad("Game")) << "Play after the menu draws a level";
}

TEST(RunBookTest, PastMidnightTheButtonStartsTheNextDaysLevel) {
    Book b;
    b.book.chooseDaily();
    EXPECT_EQ(b.book.day(), "2027-01-03");
    b.now += 1;
    // A game begun before midnight is retried on its own day; the button picks the new one.
    EXPECT_EQ(b.book.seedForLoad("Game"), DayClock::seedOf("2027-01-03"));
    b.book.chooseDaily();
    EXPECT_EQ(b.book.day(), "2027-01-04");
    EXPECT_EQ(b.book.seedForLoad("Game"), DayClock::seedOf("2027-01-04"));
}

TEST(RunBookTest, TheDaysBestIsTheFurthestRunOfThatDay) {
    Book b;
    b.book.chooseDaily();
    for (float distance : {30.f, 12.f, 41.f, 40.f}) b.book.finish(runOf(distance, DayClock::seedOf("2027-01-03")));
    EXPECT_EQ(b.book.bestOn("2027-01-03"), 41.f);
    ASSERT_TRUE(b.book.ghost());
    EXPECT_EQ(b.book.ghost()->distance, 41.f);
    EXPECT_EQ(b.book.lastRun()->distance, 40.f) << "Watch plays the game that just ended";
    EXPECT_FALSE(b.book.bestOn("2027-01-04"));
    EXPECT_EQ(b.book.store().load("best")->distance, 41.f);
}

TEST(RunBookTest, AKeptRunIsRacedOnItsOwnLevelOnly) {
    Book b;
    EXPECT_FALSE(b.book.keepLast()) << "nothing has ended yet";
    b.book.finish(runOf(25.f, 4242u));
    ASSERT_TRUE(b.book.keepLast());
    EXPECT_EQ(b.book.level(), RunBook::Level::Kept);
    EXPECT_EQ(b.book.seedForLoad("Game"), 4242u) << "the kept run's seed";
    ASSERT_TRUE(b.book.ghost());
    EXPECT_EQ(b.book.ghost()->distance, 25.f);
    // The day's level is another: the kept run is no ghost there.
    b.book.chooseDaily();
    EXPECT_FALSE(b.book.ghost());
}

TEST(RunBookTest, AWatchPlaysOnceThenTheLevelBeforeItComesBack) {
    Book b;
    b.book.chooseDaily();
    b.book.watch({77u, "scene Game\n5 down 1 1\n"});
    EXPECT_EQ(b.book.watchScene(), "Game");
    EXPECT_EQ(b.book.seedForLoad("Game"), 77u);
    b.book.sceneUnloading();  // the watched game loads (no replay source here: logged)
    EXPECT_EQ(b.book.seedForLoad("Game"), DayClock::seedOf("2027-01-03")) << "Restart after watching";
    // A script that names no scene began with the run, in its first scene.
    b.book.watch({78u, "30 down 640 195\n"});
    EXPECT_EQ(b.book.watchScene(), "Main");
}

}  // namespace
