#pragma once

#include "platform/input/Vibrator.h"

/// navigator.vibrate of the page. Browsers without it (and those that refuse before the first
/// tap) simply do not buzz.
class BrowserVibrator final : public qv::Vibrator {
public:
    /// True when the page's browser offers navigator.vibrate.
    static bool offered();
    void vibrate(int milliseconds) override;
};
