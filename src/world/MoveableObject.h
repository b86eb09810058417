#pragma once

#include "core/StateTable.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

/// On the root of a moving assembly: carries one child along the waypoints (the root's
/// children tagged "wayPoint"), pausing at each, optionally spinning it and stopping it for
/// good when the player touches it; the path is drawn by the root's line. Runs on physics
/// steps.
class MoveableObject : public qv::Component {
    QV_COMPONENT(MoveableObject)
public:
    enum class MoveStates : int { MOVE, WAIT, STOP };
    enum class LoopStyles : int { PingPong, Cycle };
    enum class MoveStyles : int { Smooth, Linear };

    /// Sends a moving part's contacts on to its parent (the assembly's root), as if the
    /// parent had made them.
    class thisPropagateCollisions final : public qv::Component {
        QV_COMPONENT(thisPropagateCollisions)
    public:
        std::uint8_t handledContacts() const override;
        void onCollisionEnter2D(const qv::Collision2D& collision) override;
        void onCollisionStay2D(const qv::Collision2D& collision) override;
        void onCollisionExit2D(const qv::Collision2D& collision) override;

    private:
        void forward(qv::ContactPhase phase, const qv::Collision2D& collision);
    };

    /// Linear: world units per second; Smooth: share of the remaining way per second.
    float Speed = 1.f;
    /// Seconds of pause at each waypoint.
    float waitTime = 0.5f;
    MoveStates MoveState = MoveStates::MOVE;
    qv::Handle<qv::GameObject> moveableObject;
    /// The waypoints' objects, in child order.
    std::vector<qv::Handle<qv::GameObject>> wayPoints;
    int WPIndex = 0;
    int WPdir = -1;
    bool stopMovementOnCollision = false;
    bool spinObject = true;
    /// Degrees per physics step.
    float spinSpeed = 7.5f;
    LoopStyles loopStyle = LoopStyles::Cycle;
    MoveStyles moveStyle = MoveStyles::Linear;
    /// Set to run the set-up again on the next frame (waypoints, line, colliders).
    bool UpdateSettings = false;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    std::uint8_t handledContacts() const override;
    void onCollisionEnter2D(const qv::Collision2D& collision) override;
    void onCollisionStay2D(const qv::Collision2D&) override {}
    void onCollisionExit2D(const qv::Collision2D&) override {}

    void SetState(MoveStates NextState);
    void nextWP();
    void move();
    void wait();
    void stop() {}
    void setUpCollisionSys();

    float zRotationNow() const { return zRotation; }

private:
    void setUp();
    void drawPath();
    /// The moving part's kinematic body, when it has one in the world.
    qv::Rigidbody2D* carrier() const;
    /// Puts the part at p by the end of this physics step.
    void placePart(qv::GameObject& part, qv::Vec3 p);
    /// The waypoint being approached, or null when the path cannot be followed (logged once).
    qv::Transform* currentWayPoint();

    float startWaitTime = 0.f;
    float zRotation = 0.f;
    qv::LineRenderer* Line = nullptr;
    StateTable<MoveableObject, MoveStates> StateMethod;
    bool tableFilled_ = false;
    bool stuckLogged_ = false;
};
