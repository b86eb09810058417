/*
 * Reads and writes go through one State looked up afresh on each call, so values set before a run
 * provides its own stay behind in the fallback. Framing a window is plain arithmetic and touches
 * no State.
 */
#include "platform/render/Screen.h"

#include "platform/scene/Engine.h"

#include <algorithm>

namespace qv::Screen {

namespace {
State& state() {
    if (State* provided = Engine::find<State>()) return *provided;
    static State withoutRun;
    return withoutRun;
}
}  // namespace

int width() { return state().width; }
int height() { return state().height; }

void setSize(int width, int height) {
    state().width = std::max(1, width);
    state().height = std::max(1, height);
}

float pixelRatio() { return state().pixelRatio; }
// Negative and not-a-number ratios fail the comparison too and become 0, unknown.
void setPixelRatio(float ratio) { state().pixelRatio = ratio > 0.f ? ratio : 0.f; }
bool prefersReducedMotion() { return state().prefersReducedMotion; }
void setPrefersReducedMotion(bool reduce) { state().prefersReducedMotion = reduce; }
bool phoneSized() {
    const float ratio = pixelRatio();
    // Testing the ratio first avoids dividing by 0: 1170 pixels at ratio 3 make 390 points, a
    // phone.
    return ratio > 0.f && static_cast<float>(height()) / ratio < kPhoneHeightPoints;
}

Size frameForWindow(int windowWidth, int windowHeight) {
    constexpr int kNarrowW = 4, kNarrowH = 3, kWideW = 21, kWideH = 9;
    const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    // Cross-multiplied in 64 bits, so no rounding or overflow decides: 1080 × 1920 gives 3240 <
    // 7680, hence 1080 × 810.
    if (static_cast<long long>(w) * kNarrowH < static_cast<long long>(h) * kNarrowW)
        return {w, std::max(1, static_cast<int>(static_cast<long long>(w) * kNarrowH / kNarrowW))};
    if (static_cast<long long>(w) * kWideH > static_cast<long long>(h) * kWideW)
        return {std::max(1, static_cast<int>(static_cast<long long>(h) * kWideW / kWideH)), h};
    return {w, h};
}

Shape shape() { return {width(), height(), pixelRatio()}; }

int sleepTimeout() { return state().sleepTimeout; }
void setSleepTimeout(int seconds) { state().sleepTimeout = seconds; }

}  // namespace qv::Screen
