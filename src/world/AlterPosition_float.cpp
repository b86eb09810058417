/*
 * Adds a random offset to the local position the object already has, so the template's own x and y
 * still count.
 */
#include "world/AlterPosition_float.h"

#include "platform/scene/Fields.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"

void AlterPosition_float::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Xmin", Xmin);
    qv::field(v, "Xmax", Xmax);
    qv::field(v, "Ymin", Ymin);
    qv::field(v, "Ymax", Ymax);
}

void AlterPosition_float::start() {
    const float dx = qv::Random::range(Xmin, Xmax);
    const float dy = qv::Random::range(Ymin, Ymax);
    const qv::Vec3 p = transform().localPosition();
    // A place of (2, 1, 5) with offsets 0.5 and -0.25 becomes (2.5, 0.75, 0).
    transform().setLocalPosition(qv::Vec3{p.x + dx, p.y + dy, 0.f});
}
