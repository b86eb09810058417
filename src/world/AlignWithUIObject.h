#pragma once

#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

/// Puts its object in the world where a user-interface element shows on screen, plus an
/// offset: an effect or a sprite that sits on an on-screen control. Once before the first
/// frame, and at every physics step when asked.
class AlignWithUIObject : public qv::Component {
    QV_COMPONENT(AlignWithUIObject)
public:
    qv::Handle<qv::GameObject> UIObject;
    /// World units added to the placed position.
    qv::Vec3 offset;
    bool AlwaysUpdate = false;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

private:
    void place();
    qv::Handle<qv::Camera> cam;
};
