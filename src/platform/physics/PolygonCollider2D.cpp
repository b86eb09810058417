/*
 * Turns a polygon outline into Box2D fixtures, one for each convex piece that addConvexPieces
 * hands back.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/B2Convert.h"
#include "platform/physics/PolygonShapes.h"
#include "platform/scene/Fields.h"

namespace qv {

void PolygonCollider2D::setPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    shapeChanged();
}

void PolygonCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    field(v, "points", points_);
}

void PolygonCollider2D::createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) {
    std::vector<Vec2> outline;
    outline.reserve(points_.size());
    // The offset is added in the object's own frame, before the placement is applied.
    for (Vec2 p : points_) outline.push_back(placement.apply(p + offset()));
    // Each shape lives only for its callback, so its fixture is added inside it.
    addConvexPieces(outline, [&](const b2PolygonShape& shape) {
        def.shape = &shape;
        addFixture(body, def);
    }, name());
}

}  // namespace qv
