#pragma once

#include "platform/scene/Fields.h"

/// The ranges content numbers are held to when a scene, template or material file is loaded.
/// Each is wide enough for the values a level designer would use and narrow enough that no
/// value inside it makes a frame cost more than about four times the game's own: measured on
/// the players screen (41 player jellies side by side, where a jelly's cost counts 41 times)
/// and on the scripted playthrough, one value at a time. Outside, the physics gives NaN poses,
/// jellies grown into their neighbours take tenths of a second a frame, or a loop runs for
/// minutes. A value outside is logged with its file and field and replaced by the nearest end
/// (the README lists the same table).
namespace qv::ContentRanges {

// Bodies: lighter or heavier bodies, or stronger gravity, make the jellies' springs fight
// their pressure and the solver runs many more contacts (a mass of 0.01 or 100: 4 to 9 times).
inline constexpr Range<float> mass{0.5f, 20.f};
inline constexpr Range<float> gravityScale{-5.f, 5.f};
inline constexpr Range<float> drag{0.f, 1000.f};

// Shapes and surfaces, in world units.
inline constexpr Range<float> radius{0.001f, 8.f};
/// A jelly's point circles, as a fraction of the jelly: past half, each point reaches across
/// the body and meets everything around it (at 1000 a restart portal every frame).
inline constexpr Range<float> jellyPointRadius{0.001f, 0.5f};
inline constexpr Range<float> friction{0.f, 100.f};
/// Above 1 a bounce gives energy back; half again is as lively as a pad needs to be.
inline constexpr Range<float> bounciness{0.f, 1.5f};

// Springs: frequency in hertz, the damping ratio 1 at critical damping.
inline constexpr Range<float> springDistance{0.f, 1000.f};
inline constexpr Range<float> springFrequency{0.f, 30.f};
inline constexpr Range<float> dampingRatio{0.f, 100.f};

// Where objects stand: every axis of a position and a scale.
inline constexpr Range<float> position{-1000000.f, 1000000.f};
inline constexpr Range<float> scale{-100.f, 100.f};
/// A jelly's object: twice the size, and the players screen's jellies press into each other.
inline constexpr Range<float> jellyScale{0.01f, 1.5f};
/// Lengths content gives in world units (a level's spacing).
inline constexpr Range<float> length{-1000.f, 1000.f};
/// A jelly's spacings and distance from its centre, in fractions of the jelly.
inline constexpr Range<float> jellyLength{-100.f, 100.f};
/// Powers that shape a falloff.
inline constexpr Range<float> exponent{0.f, 64.f};

// Counts that size loops run at load or every frame.
inline constexpr Range<int> jellyPoints{0, 32};       // points around a round jelly
inline constexpr Range<int> jellyGridSide{0, 6};      // rows or columns of a square jelly
inline constexpr Range<int> meshGridSide{0, 24};      // cells along a side of a jelly's mesh
inline constexpr Range<int> levelItems{0, 200};       // pieces in one level
inline constexpr Range<int> particles{0, 10000};      // live particles of one system
inline constexpr Range<float> particleRate{0.f, 10000.f};  // particles per second

}  // namespace qv::ContentRanges
