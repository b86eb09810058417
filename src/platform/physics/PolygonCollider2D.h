#pragma once

#include "platform/physics/Collider2D.h"

#include <vector>

namespace qv {

/// A simple polygon (convex or not, either winding) in the object's frame. It is split into
/// triangles; an outline with fewer than three usable corners builds no shape.
class PolygonCollider2D final : public Collider2D {
    QV_COMPONENT(PolygonCollider2D)

public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> pts);

    void visitFields(FieldVisitor& v) override;

protected:
    void createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) override;

private:
    std::vector<Vec2> points_;
};

}  // namespace qv
