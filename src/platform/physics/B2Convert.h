#pragma once

#include "platform/math/Vec2.h"

#include <box2d/box2d.h>

#include <cmath>

namespace qv {

// Engine-internal: the physics sources' conversions between our values and Box2D's.

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

class Collider2D;
/// The collider a fixture was made for.
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace qv
