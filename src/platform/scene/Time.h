#pragma once

namespace qv {

/// The engine's clocks, read by game code. All values are seconds.
namespace Time {
/// Game time: advances by delta × time scale (inside fixedUpdate: by the fixed interval per step).
float time();
float unscaledTime();
/// Scaled length of this frame (inside fixedUpdate: the fixed interval).
float deltaTime();
float unscaledDeltaTime();
/// The fixed physics interval, 0.02 s.
float fixedDeltaTime();
/// How far the frame lies between the last fixed step and the next one, 0 to 1: the blend of
/// interpolated poses.
float fixedStepFraction();
/// Scaled time gathered towards the next fixed step (under one interval). Which frames a
/// game's steps fall on follows from it at the game's start, so a game played again from its
/// input script sets it back to what it was then.
double fixedAccumulated();
void setFixedAccumulated(double seconds);
/// Game time starts again from zero, as a game played again from its input script starts it:
/// what a game does by the clock (a platform's wait, a sticky wall's delay) is then the same in
/// a game begun after others as in that replay. Delayed calls, destroys and routines waiting on
/// game time keep the rest of their wait.
void restartGameClock();
float timeScale();
/// 0 stops fixed steps and game time. A negative or NaN scale is taken as 0, one above 100 as 100
/// (both logged).
void setTimeScale(float scale);
int frameCount();
}  // namespace Time

}  // namespace qv
