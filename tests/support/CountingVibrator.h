#pragma once

#include "platform/input/Vibrator.h"

#include <vector>

/// A phone's motor that only keeps each buzz asked of it (milliseconds), in order. Provided, it
/// also makes the game a phone that can buzz, which shows the vibration setting.
struct CountingVibrator final : qv::Vibrator {
    std::vector<int> buzzes;
    void vibrate(int milliseconds) override { buzzes.push_back(milliseconds); }
};
