#pragma once

#include "platform/scene/Fields.h"

/// The ranges content numbers are held to when a scene, template or material file is loaded.
/// Each is finite and wide enough for any value a level designer would use; outside it the
/// physics gives NaN poses or a loop runs for minutes. A value outside is logged with its file
/// and field and replaced by the nearest end (the README lists the same table).
namespace qv::ContentRanges {

// Bodies: a mass, gravity scale or drag past these makes forces that overflow a float.
inline constexpr Range<float> mass{0.0001f, 10000.f};
inline constexpr Range<float> gravityScale{-100.f, 100.f};
inline constexpr Range<float> drag{0.f, 1000.f};

// Shapes and surfaces, in world units.
inline constexpr Range<float> radius{0.001f, 1000.f};
inline constexpr Range<float> friction{0.f, 100.f};
/// Above 1 a bounce gives energy back; twice is as lively as a pad needs to be.
inline constexpr Range<float> bounciness{0.f, 2.f};

// Springs: frequency in hertz, the damping ratio 1 at critical damping.
inline constexpr Range<float> springDistance{0.f, 1000.f};
inline constexpr Range<float> springFrequency{0.f, 1000.f};
inline constexpr Range<float> dampingRatio{0.f, 100.f};

// Where objects stand: every axis of a position and a scale.
inline constexpr Range<float> position{-1000000.f, 1000000.f};
inline constexpr Range<float> scale{-1000.f, 1000.f};
/// Lengths content gives in world units or in fractions of a body (spacings, offsets).
inline constexpr Range<float> length{-1000.f, 1000.f};
/// Powers that shape a falloff.
inline constexpr Range<float> exponent{0.f, 64.f};

// Counts that size loops run at load or every frame.
inline constexpr Range<int> jellyPoints{0, 64};       // points around a round jelly
inline constexpr Range<int> jellyGridSide{0, 16};     // rows or columns of a square jelly
inline constexpr Range<int> meshGridSide{0, 64};      // cells along a side of a jelly's mesh
inline constexpr Range<int> levelItems{0, 500};       // pieces in one level
inline constexpr Range<int> particles{0, 10000};      // live particles of one system
inline constexpr Range<float> particleRate{0.f, 10000.f};  // particles per second

}  // namespace qv::ContentRanges
