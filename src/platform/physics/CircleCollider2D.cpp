/*
 * Builds a single circle fixture at the placed offset, keeping its radius at or above kMinRadius.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/content/ContentRanges.h"
#include "platform/physics/B2Convert.h"
#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {
constexpr float kMinRadius = 0.0001f;
}

void CircleCollider2D::setRadius(float r) {
    // The finite test also sends infinity to the minimum, which std::max alone would let through.
    radius_ = std::isfinite(r) ? std::max(r, kMinRadius) : kMinRadius;
    shapeChanged();
}

void CircleCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    field(v, "radius", radius_, ContentRanges::radius);
}

void CircleCollider2D::createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) {
    b2CircleShape shape;
    shape.m_p = toB2(placement.apply(offset()));
    // The outer clamp covers a scale of 0, which would shrink the radius to nothing. Radius 0.5 at
    // scale (-3, 2) gives 1.5.
    shape.m_radius = std::max(std::max(radius_, kMinRadius) * placement.maxScale(), kMinRadius);
    def.shape = &shape;
    addFixture(body, def);
}

}  // namespace qv
