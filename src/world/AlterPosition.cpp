/*
 * Draws two whole numbers and overwrites the local position with them, so the place set in the
 * template does not survive.
 */
#include "world/AlterPosition.h"

#include "platform/scene/Fields.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"

void AlterPosition::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Xmin", Xmin);
    qv::field(v, "Xmax", Xmax);
    qv::field(v, "Ymin", Ymin);
    qv::field(v, "Ymax", Ymax);
}

void AlterPosition::start() {
    // Integer arguments leave the upper bound out: 0 and 3 give 0, 1 or 2.
    const int x = qv::Random::range(Xmin, Xmax);
    const int y = qv::Random::range(Ymin, Ymax);
    transform().setLocalPosition(qv::Vec3{static_cast<float>(x), static_cast<float>(y), 0.f});
}
