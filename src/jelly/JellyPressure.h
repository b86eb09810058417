#pragma once

#include "platform/physics/StepForce.h"
#include "platform/scene/Component.h"

#include <vector>

class JellyObject;

namespace qv {
class GameObject;
class Rigidbody2D;
}  // namespace qv

/// Keeps a ring jelly's area: while the ring of reference points encloses less than it did as
/// built, each edge of the ring is pushed outwards, harder the more area is lost, as a gas
/// inside would push. A squashed jelly then bulges sideways instead of flattening, and a hard
/// launch or a wall cannot fold the ring onto itself. Springs alone cannot do this without
/// becoming so stiff that the jelly no longer wobbles.
///
/// Sits beside a JellyObject with a Circle layout; pushes before every part of each physics
/// step, as the push is stiff: held for a whole step it would overshoot and throw the ring out.
class JellyPressure final : public qv::Component, public qv::StepForce {
    QV_COMPONENT(JellyPressure)

public:
    /// Outward force per metre of ring edge when the whole area is lost (newtons per metre);
    /// it falls off linearly to 0 where the slack ends.
    float pressure = 0.f;
    /// The share of the built area that may go before the push starts. A resting jelly sags a
    /// little under its own weight; pushing there would keep it trembling on the edge of the
    /// push instead of letting the springs settle it.
    float slack = 0.05f;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void push(float seconds) override;

private:
    /// The ring as built, in world units (the jelly's scale applied).
    void measureRest();

    JellyObject* jelly = nullptr;
    const qv::GameObject* builtFirstPoint = nullptr;  // tells a rebuilt ring from the measured one
    float restArea = 0.f;
    std::vector<qv::Rigidbody2D*> bodies;
};
