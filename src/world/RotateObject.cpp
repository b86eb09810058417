/*
 * Keeps its own running angle and advances it by a fixed amount each physics step.
 */
#include "world/RotateObject.h"

#include "platform/scene/Fields.h"
#include "platform/scene/Transform.h"

void RotateObject::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "StartRotation", StartRotation);
    qv::field(v, "rotateSpeed", rotateSpeed);
}

void RotateObject::start() { zRotation = StartRotation; }

void RotateObject::fixedUpdate() {
    zRotation += rotateSpeed;
    // Sets the angle outright, so a turn made elsewhere does not last.
    transform().setRotation(zRotation);
}
