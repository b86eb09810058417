#pragma once

/// The phone's buzzes at the jelly's big moments, kept short so they read as a touch, not an
/// alarm; nothing where the platform has no vibration or the player switched it off.
namespace Vibration {
inline constexpr int landMilliseconds = 15;
inline constexpr int stickMilliseconds = 25;
inline constexpr int deathMilliseconds = 60;

/// True where the platform can buzz: only there is the setting shown.
bool available();
/// One buzz of that length, when available and the stored setting is on.
void pulse(int milliseconds);
}  // namespace Vibration
