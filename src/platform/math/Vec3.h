/*
 * Component-wise arithmetic, length and distance on three floats, converting implicitly from Vec2
 * and back through xy(). Lengths include z, so points that coincide in x and y can still be apart;
 * take xy() first to measure in the plane.
 */
#pragma once

#include "platform/math/Vec2.h"

#include <cmath>

namespace qv {

/// A 3D vector of 32-bit floats; the game is 2D, z carries depth and the unused third axis.
struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Lets a Vec2 stand wherever a Vec3 is expected. The depth becomes 0, so a trip through xy()
    // and back loses z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}  // NOLINT: mirrors the implicit 2D/3D mix

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact per component, with no tolerance for rounding.
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when comparing lengths, but the limit must be squared too: (1, 2, 2)
    // gives 9, while magnitude() gives 3.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give the zero vector, so the result is not always of unit length.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    /// Component-wise product.
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace qv
