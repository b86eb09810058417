/*
 * Turns the box's size and offset into four placed corners and passes them to addConvexPieces,
 * whose callback adds a fixture for each polygon it receives.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/B2Convert.h"
#include "platform/physics/PolygonShapes.h"
#include "platform/scene/Fields.h"

namespace qv {

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    field(v, "size", size_);
}

void BoxCollider2D::createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) {
    Vec2 h = size_ * 0.5f;
    Vec2 o = offset();
    // Counter-clockwise before placement: size (2, 1) without offset starts at (-1, -0.5), then
    // (1, -0.5). A negative scale on one axis reverses the winding.
    std::vector<Vec2> corners{placement.apply(o + Vec2{-h.x, -h.y}), placement.apply(o + Vec2{h.x, -h.y}),
                              placement.apply(o + Vec2{h.x, h.y}), placement.apply(o + Vec2{-h.x, h.y})};
    addConvexPieces(corners, [&](const b2PolygonShape& shape) {
        def.shape = &shape;
        addFixture(body, def);
    }, name());
}

}  // namespace qv
