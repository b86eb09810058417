/*
 * Reads and adjusts the clock fields held in the current engine's state; the only times kept here
 * are constants. Each call looks the engine up afresh through state(), so no pointer to it
 * outlives a call. With no current engine the setters do nothing and the readers fall back to
 * zero, or to 1 for the time scale, except the fixed interval, which is a constant.
 */
#include "platform/scene/Time.h"

#include "platform/scene/EngineState.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <string>

namespace qv::Time {
namespace {

constexpr float kFixedDeltaTime = 0.02f;
// Above this a frame holds thousands of fixed steps (and at infinity the step loop never ends).
constexpr float kMaxTimeScale = 100.f;

Engine::State* state() {
    Engine* e = Engine::current();
    return e ? &e->state() : nullptr;
}

}  // namespace

float time() {
    Engine::State* s = state();
    if (!s) return 0.f;
    // Inside a fixed step the clock moves with the steps, so time and deltaTime agree there.
    return static_cast<float>(s->inFixedStep ? s->fixedTime : s->time);
}
float unscaledTime() { return state() ? static_cast<float>(state()->unscaledTime) : 0.f; }

float deltaTime() {
    Engine::State* s = state();
    if (!s) return 0.f;
    return s->inFixedStep ? kFixedDeltaTime : s->deltaTime;
}

float unscaledDeltaTime() { return state() ? state()->unscaledDeltaTime : 0.f; }
float fixedDeltaTime() { return kFixedDeltaTime; }

float fixedStepFraction() {
    Engine::State* s = state();
    if (!s) return 0.f;
    // With 0.005 s gathered this gives 0.005 / 0.02 = 0.25. The clamp holds the result at 1 when a
    // whole step or more is waiting.
    return std::clamp(static_cast<float>(s->fixedAccumulator / kFixedDeltaTime), 0.f, 1.f);
}
double fixedAccumulated() { return state() ? state()->fixedAccumulator : 0.0; }

void setFixedAccumulated(double seconds) {
    if (Engine::State* s = state()) s->fixedAccumulator = std::clamp(seconds, 0.0, static_cast<double>(kFixedDeltaTime));
}

void restartGameClock() {
    if (Engine::State* s = state()) s->restartGameClock();
}

float timeScale() { return state() ? state()->timeScale : 1.f; }

void setTimeScale(float scale) {
    Engine::State* s = state();
    if (!s) return;
    // Negated because NaN fails every comparison: a plain `scale < 0.f` would let it through to
    // the state.
    if (!(scale >= 0.f)) {
        Log::error("[scene] time scale " + std::to_string(scale) + " is not allowed; using 0");
        scale = 0.f;
    } else if (scale > kMaxTimeScale) {
        Log::error("[scene] time scale " + std::to_string(scale) + " is above 100; using 100");
        scale = kMaxTimeScale;
    }
    s->timeScale = scale;
}

int frameCount() { return state() ? state()->frameCount : 0; }

}  // namespace qv::Time
