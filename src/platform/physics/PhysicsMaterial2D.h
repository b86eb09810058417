#pragma once

#include "platform/content/ContentRanges.h"
#include "platform/scene/Fields.h"

namespace qv {

/// Surface of a collider. Shared as an asset; a contact mixes friction as the geometric mean
/// and bounciness as the larger of the two surfaces.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.f;

    void visitFields(FieldVisitor& v) {
        field(v, "friction", friction, ContentRanges::friction);
        field(v, "bounciness", bounciness, ContentRanges::bounciness);
    }
};

}  // namespace qv
