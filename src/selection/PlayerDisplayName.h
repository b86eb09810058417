#pragma once

#include <string>

/// The country a player's key names, as the selection screen shows it:
/// "south-korea_flag-png-square-xs" → "South Korea". A key without the flag suffix is
/// shown the same way, whole.
std::string playerDisplayName(const std::string& key);
