#pragma once

#include "platform/physics/Collider2D.h"

#include <vector>

namespace qv {

/// An open chain of line segments, solid from both sides. Points closer than 5 mm to the
/// previous one are skipped.
class EdgeCollider2D final : public Collider2D {
    QV_COMPONENT(EdgeCollider2D)

public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> pts);

    void visitFields(FieldVisitor& v) override;

protected:
    void createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) override;

private:
    std::vector<Vec2> points_{{-0.5f, 0.f}, {0.5f, 0.f}};
};

}  // namespace qv
