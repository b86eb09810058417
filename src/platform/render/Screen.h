#pragma once

namespace qv {

/// The frame size in pixels as the render system last saw it (1280 × 720 until a device
/// says otherwise). Cameras, the user interface and scripted input read it.
namespace Screen {
int width();
int height();
/// Set by the render system each frame; tests set it directly.
void setSize(int width, int height);

/// Sleep timeouts: never dim while the game runs, or leave it to the device's own setting.
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
/// Seconds the screen may stay idle before the platform dims it, NeverSleep or SystemSetting
/// (the start value). SDL itself keeps the screen awake while its window is open.
int sleepTimeout();
void setSleepTimeout(int seconds);
}  // namespace Screen

}  // namespace qv
