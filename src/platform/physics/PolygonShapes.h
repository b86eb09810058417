#pragma once

#include "platform/math/Vec2.h"

#include <box2d/box2d.h>

#include <functional>
#include <string>
#include <vector>

namespace qv {

/// Engine-internal: splits a simple outline (either winding, convex or not) into convex
/// Box2D polygons that Box2D accepts, and hands each to `add`. Unusable outlines (fewer than
/// three distinct corners, no area, crossing edges) are logged against `owner` and build
/// what could be built.
void addConvexPieces(std::vector<Vec2> outline, const std::function<void(const b2PolygonShape&)>& add,
                     const std::string& owner);

}  // namespace qv
