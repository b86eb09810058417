#pragma once

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

/// Lets the jelly cling to surfaces: a point touching an object with a listed tag freezes the
/// central body in place (the points keep wobbling on their springs) until the next launch or
/// the one-shot switch. While stuck, the slingshot may fire from mid-air.
class JellyObjectSticky final : public qv::Component {
    QV_COMPONENT(JellyObjectSticky)

public:
    std::vector<std::string> stickToTags;
    qv::Handle<qv::GameObject> stuckToObj;

private:
    bool _isStuck = false;
    /// Game time of the last release, seconds.
    float unStickTm = 0.f;
    qv::Handle<qv::Rigidbody2D> RB2D;
    void holdOffSurface(const qv::Collision2D& collision);

public:
    /// One-shot release request (from the editor or an animation), served on the next frame.
    bool unStickSwitch = false;

    bool isStuck() const { return _isStuck; }
    /// Changes nothing while disabled or when unchanged; false frees the body.
    void isStuck(bool value);
    /// Frees the central body and remembers when, so a contact right after a launch cannot
    /// catch the jelly again.
    void unStick();

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void update() override;
    std::uint8_t handledContacts() const override { return static_cast<std::uint8_t>(qv::ContactPhase::CollisionEnter); }
    void onCollisionEnter2D(const qv::Collision2D& collision) override;
};
