#pragma once

namespace qv {

/// The device's vibration motor, where the platform has one the game can reach (a phone's
/// browser offers navigator.vibrate). Provided to the engine only where it exists, so a game
/// without one shows no control for it.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    /// One short buzz of that many milliseconds; a buzz still running is cut short.
    virtual void vibrate(int milliseconds) = 0;
};

}  // namespace qv
