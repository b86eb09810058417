#pragma once

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

/// Pushes its object's body with the arrow keys: right and left while held, up once per press.
class Controls : public qv::Component {
    QV_COMPONENT(Controls)
public:
    static constexpr float kSidePush = 200.f;
    static constexpr float kUpPush = 2000.f;

    void awake() override;
    void update() override;

private:
    qv::Handle<qv::Rigidbody2D> RB2D;
};
