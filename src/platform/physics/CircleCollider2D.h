#pragma once

#include "platform/physics/Collider2D.h"

namespace qv {

/// A circle; its radius grows with the larger of the object's |scale x| and |scale y|.
class CircleCollider2D final : public Collider2D {
    QV_COMPONENT(CircleCollider2D)

public:
    float radius() const { return radius_; }
    /// Values below 0.0001 become 0.0001.
    void setRadius(float r);

    void visitFields(FieldVisitor& v) override;

protected:
    void createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) override;

private:
    float radius_ = 0.5f;
};

}  // namespace qv
