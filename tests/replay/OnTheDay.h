#pragma once

#include "support/HeadlessGame.h"

#include <cstdint>
#include <string>

/// A headless run with this seed standing on this day ("YYYY-MM-DD"), so the day's level and
/// its runs do not hang on the clock; settings in memory when no data folder is given.
inline RuntimeOptions onTheDay(const std::string& day, std::uint32_t seed, const std::string& dataDir = {}) {
    RuntimeOptions o = HeadlessGame::options(seed, dataDir);
    o.date = day;
    return o;
}
