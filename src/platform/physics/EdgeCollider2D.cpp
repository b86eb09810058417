/*
 * Turns the point list into separate edge fixtures, each joining two successive kept points. Fewer
 * than two kept points leave the collider without fixtures.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/B2Convert.h"
#include "platform/scene/Fields.h"

namespace qv {

void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    shapeChanged();
}

void EdgeCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    field(v, "points", points_);
}

void EdgeCollider2D::createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) {
    // Separate two-sided segments: Box2D's chains collide from one side only.
    bool havePrevious = false;
    Vec2 previous;
    for (Vec2 p : points_) {
        Vec2 q = placement.apply(p + offset());
        // Skipping leaves previous as it was, so the points on either side of a non-finite one are
        // joined directly.
        if (!finite(q)) continue;
        // Measured after scaling and from the last kept point, so a run of tiny steps still adds
        // up to a segment.
        if (havePrevious && (q - previous).sqrMagnitude() <= b2_linearSlop * b2_linearSlop) continue;
        if (havePrevious) {
            b2EdgeShape shape;
            shape.SetTwoSided(toB2(previous), toB2(q));
            def.shape = &shape;
            addFixture(body, def);
        }
        previous = q;
        havePrevious = true;
    }
}

}  // namespace qv
