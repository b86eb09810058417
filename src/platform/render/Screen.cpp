/*
 * Holds the frame size and sleep timeout as process-wide values, and fits a window to the
 * supported range of shapes. Sizes are kept at 1 or more, so callers can divide by them.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace qv::Screen {

namespace {
int width_ = 1280;
int height_ = 720;
int sleepTimeout_ = SystemSetting;
}  // namespace

int width() { return width_; }
int height() { return height_; }

void setSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

Size frameForWindow(int windowWidth, int windowHeight) {
    constexpr int kNarrowW = 4, kNarrowH = 3, kWideW = 21, kWideH = 9;
    const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    // Cross-multiplying in 64 bits avoids rounding and overflow. A 900 x 1600 window gives 2700 <
    // 6400, so the frame is 900 x 675; 3840 x 1080 gives 2520 x 1080.
    if (static_cast<long long>(w) * kNarrowH < static_cast<long long>(h) * kNarrowW)
        return {w, std::max(1, static_cast<int>(static_cast<long long>(w) * kNarrowH / kNarrowW))};
    if (static_cast<long long>(w) * kWideH > static_cast<long long>(h) * kWideW)
        return {std::max(1, static_cast<int>(static_cast<long long>(h) * kWideW / kWideH)), h};
    return {w, h};
}

int sleepTimeout() { return sleepTimeout_; }
void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

}  // namespace qv::Screen
