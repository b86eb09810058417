/*
 * Small inline helpers for scalars, vectors and colours: clamping, interpolation, bounded stepping
 * and tolerant comparison. The lerp overloads go through clamp01, so none of them extrapolates.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <algorithm>
#include <cmath>

namespace qv::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.f;
inline constexpr float kRadToDeg = 180.f / kPi;

// The upper bound is applied last, so hi wins if lo is greater than hi.
inline float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float clamp01(float v) { return clamp(v, 0.f, 1.f); }

/// Linear interpolation with its fraction clamped to [0, 1], as the game's arithmetic expects.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Moves current towards target by at most maxDelta without overshooting.
inline float moveTowards(float current, float target, float maxDelta) {
    // Returning target itself ends the approach exactly: 0.9 towards 1 by 0.25 gives 1, not 1.15.
    // A negative maxDelta moves away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The tolerance is 1e-6 up to magnitude 1 and grows with the larger value beyond it: 0.001 at
// 1000.
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace qv::mathf
