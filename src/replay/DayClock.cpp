/*
 * Turns Unix seconds into UTC days, day texts, level seeds and countdowns. Day arithmetic rests on
 * one count, whole days since 1970-01-01: floorDiv reaches it from seconds and dayNumber from
 * text. What depends on the present goes through now(), so a clock made by fixedOn keeps giving
 * the same answers.
 */
#include "replay/DayClock.h"

#include <chrono>
#include <cstdio>

namespace {
constexpr std::int64_t kDay = 86400;

// Rounds down where plain division rounds toward zero, so moments before 1970 land in the right
// day: -1 second gives day -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

DayClock::DayClock()
    : now_([] {
          return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      }) {}

std::optional<DayClock> DayClock::fixedOn(const std::string& day) {
    std::optional<std::int64_t> number = dayNumber(day);
    if (!number) return std::nullopt;
    const std::int64_t noon = *number * kDay + kDay / 2;
    return DayClock([noon] { return noon; });
}

std::int64_t DayClock::secondsToNextDay() const {
    // Read once, so both uses below agree. Exactly at midnight, t = 86400, the result is a full
    // 86400; at 86399 it is 1.
    const std::int64_t t = now();
    return (floorDiv(t, kDay) + 1) * kDay - t;
}

std::string DayClock::dayOf(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{floorDiv(unixSeconds, kDay)}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::uint32_t DayClock::seedOf(const std::string& day) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : day) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::optional<std::int64_t> DayClock::dayNumber(const std::string& day) {
    int y = 0;
    unsigned m = 0, d = 0;
    char end = 0;
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
    // The %c must find nothing: "2024-01-1x" fills four fields and is refused.
    if (std::sscanf(day.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &end) != 3) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{y}, month{m}, std::chrono::day{d}};
    // Refuses well-formed days the calendar lacks, such as 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count();
}

std::optional<int> DayClock::daysBetween(const std::string& earlier, const std::string& later) {
    std::optional<std::int64_t> a = dayNumber(earlier), b = dayNumber(later);
    if (!a || !b) return std::nullopt;
    return static_cast<int>(*b - *a);
}

std::string DayClock::countdownText(std::int64_t seconds) {
    // Part minutes are dropped: 18725 seconds are 312 minutes, "5h 12m".
    const std::int64_t minutes = seconds / 60;
    if (minutes < 1) return "<1m";
    if (minutes < 60) return std::to_string(minutes) + "m";
    return std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m";
}
