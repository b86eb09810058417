#pragma once

#include "platform/physics/Collider2D.h"

namespace qv {

/// An axis-aligned rectangle in the object's frame, centred on the offset and scaled with it.
class BoxCollider2D final : public Collider2D {
    QV_COMPONENT(BoxCollider2D)

public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

    void visitFields(FieldVisitor& v) override;

protected:
    void createShapes(b2Body& body, b2FixtureDef& def, const ShapePlacement& placement) override;

private:
    Vec2 size_{1.f, 1.f};
};

}  // namespace qv
