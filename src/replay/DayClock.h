#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// The calendar of the day's level. Every player gets the same level on the same UTC day: its
/// seed is the 32-bit FNV-1a hash of the day written "YYYY-MM-DD" (offset basis 2166136261,
/// prime 16777619, over the ten bytes), and the level and its theme are drawn from that seed.
///
/// The clock is a source of Unix seconds handed in, so tests and headless runs can stand on any
/// day; the game's own reads the system clock unless a day is given (--date, $QUIVVLE_DATE).
class DayClock {
public:
    using Source = std::function<std::int64_t()>;

    /// The system clock.
    DayClock();
    explicit DayClock(Source now) : now_(std::move(now)) {}
    /// Noon UTC of the given day, standing still: for headless runs, whose frames do not follow
    /// the wall clock anyway. Nothing when the text is not a real "YYYY-MM-DD" day.
    static std::optional<DayClock> fixedOn(const std::string& day);

    std::int64_t now() const { return now_(); }
    /// Today's "YYYY-MM-DD" (UTC).
    std::string today() const { return dayOf(now()); }
    /// Seconds until the next UTC midnight, from 1 to 86400.
    std::int64_t secondsToNextDay() const;

    static std::string dayOf(std::int64_t unixSeconds);
    static std::uint32_t seedOf(const std::string& day);
    /// Whole days from `earlier` to `later` (both "YYYY-MM-DD"); nothing when either is not a day.
    static std::optional<int> daysBetween(const std::string& earlier, const std::string& later);
    /// "5h 12m", "12m", "<1m": what the menu shows before the next day's level.
    static std::string countdownText(std::int64_t seconds);

private:
    static std::optional<std::int64_t> dayNumber(const std::string& day);
    Source now_;
};
