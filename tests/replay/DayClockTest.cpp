#include "replay/DayClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The seeds every player gets on these days: the 32-bit FNV-1a hash of the day's text, worked
// out apart from the game. A change here changes every player's level for the day.
TEST(DayClockTest, TheDaysSeedIsTheHashOfItsDate) {
    struct Case {
        const char* day;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"2027-01-03", 1465344526u}, {"2027-01-04", 1515677383u}, {"2024-02-29", 1859561356u},
        {"1999-12-31", 2017215234u}, {"2000-01-01", 2629323111u},
    };
    for (const Case& c : cases) EXPECT_EQ(DayClock::seedOf(c.day), c.seed) << c.day;
}

TEST(DayClockTest, TheDayTurnsAtUtcMidnight) {
    struct Case {
        std::int64_t unix;
        const char* day;
        std::int64_t toNext;
    };
    const Case cases[] = {
        {1799020799, "2027-01-03", 1},      // 23:59:59
        {1799020800, "2027-01-04", 86400},  // 00:00:00
        {946684799, "1999-12-31", 1},
        {1709208000, "2024-02-29", 43200},  // noon of a leap day
        {-1, "1969-12-31", 1},              // before 1970 the day still turns at midnight
    };
    for (const Case& c : cases) {
        const DayClock clock([&c] { return c.unix; });
        EXPECT_EQ(clock.today(), c.day) << c.unix;
        EXPECT_EQ(clock.secondsToNextDay(), c.toNext) << c.unix;
    }
}

TEST(DayClockTest, ADayGivenByNameStandsStillAtItsNoon) {
    std::optional<DayClock> clock = DayClock::fixedOn("2024-02-29");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->now(), 1709208000);
    EXPECT_EQ(clock->today(), "2024-02-29");
    for (const char* notADay : {"2023-02-29", "2027-13-01", "2027-1-03", "2027-01-03x", "yesterday", ""})
        EXPECT_FALSE(DayClock::fixedOn(notADay)) << notADay;
}

TEST(DayClockTest, DaysBetweenCountsOverMonthsAndYears) {
    EXPECT_EQ(DayClock::daysBetween("2026-12-27", "2027-01-03"), 7);
    EXPECT_EQ(DayClock::daysBetween("2024-02-28", "2024-03-01"), 2);
    EXPECT_EQ(DayClock::daysBetween("2027-01-03", "2027-01-03"), 0);
    EXPECT_FALSE(DayClock::daysBetween("kept", "2027-01-03"));
}

TEST(DayClockTest, TheCountdownReadsInHoursAndMinutes) {
    EXPECT_EQ(DayClock::countdownText(86400), "24h 0m");
    EXPECT_EQ(DayClock::countdownText(5 * 3600 + 12 * 60 + 59), "5h 12m");
    EXPECT_EQ(DayClock::countdownText(3599), "59m");
    EXPECT_EQ(DayClock::countdownText(59), "<1m");
}

}  // namespace
