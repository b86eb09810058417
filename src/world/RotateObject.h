#pragma once

#include "platform/scene/Component.h"

/// Turns its object about z at a constant rate per physics step, from a start angle.
class RotateObject : public qv::Component {
    QV_COMPONENT(RotateObject)
public:
    /// Degrees, taken before the first frame.
    float StartRotation = 0.f;
    /// Degrees per physics step.
    float rotateSpeed = 7.5f;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

private:
    float zRotation = 0.f;
};
