#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vec2.h"

/// The point of the box from lo to hi (corners, world units) nearest to p: p itself inside it.
/// The distance from a thing to a hazard's sweep, or to the stretch a landing slides over.
inline qv::Vec2 nearestInBox(qv::Vec2 p, qv::Vec2 lo, qv::Vec2 hi) {
    return {qv::mathf::clamp(p.x, lo.x, hi.x), qv::mathf::clamp(p.y, lo.y, hi.y)};
}
