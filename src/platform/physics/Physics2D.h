#pragma once

#include "platform/math/Vec2.h"

#include <vector>

namespace qv {

class Collider2D;

/// Shortcuts to the running physics world; without one they log and do nothing.
namespace Physics2D {
void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
/// Every pair of the group (each with itself too) ignores each other; null entries are skipped.
void ignoreCollisions(const std::vector<Collider2D*>& group);
/// Every enabled collider (triggers included) covering the world point.
std::vector<Collider2D*> overlapPoint(Vec2 point);
/// The first collider covering the point, or null.
Collider2D* overlapPointFirst(Vec2 point);
}  // namespace Physics2D

}  // namespace qv
