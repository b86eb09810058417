#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class b2Joint;
struct b2DistanceJointDef;

namespace qv {

class PhysicsWorld;
class Rigidbody2D;

/// A spring from the Rigidbody2D on this object to a connected body (or to a fixed world point
/// when none is set). Anchors are in each object's local frame, scale included; the rest
/// distance is in world units and may be 0.
///
/// Box2D's distance joint cannot rest at 0: it holds anchors 5 mm apart at least and drops the
/// spring below that, so a zero-length spring never settles. A zero-length spring with one end
/// on a body that cannot turn (rotation frozen, or the world) is therefore two springs along
/// that body's x and y axes whose far anchors sit kAxisReach out along them: each stretches by
/// the anchors' offset along its axis, so together they pull the anchors all the way together
/// with Box2D's own implicit spring, and are relaxed exactly there. Between two bodies that
/// both turn, a zero-length spring keeps Box2D's 5 mm.
///
/// Stiffness and damping follow from frequency and damping ratio with the bodies' masses, and
/// are retuned whenever either body's mass changes (a frozen or kinematic body counts as
/// immovable). A frequency of 0 makes the link rigid at the rest distance.
///
/// The joint is made once both bodies exist, so their order of creation does not matter;
/// anchors are scaled with the objects' scale at that moment.
class SpringJoint2D final : public Component {
    QV_COMPONENT(SpringJoint2D)

public:
    SpringJoint2D() = default;
    ~SpringJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local);
    /// Local to the connected body; a world point when there is no connected body.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 local);
    float distance() const { return distance_; }
    void setDistance(float d);
    /// When set, the rest distance becomes the anchors' distance at the moment the joint is made.
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool on);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);
    /// Oscillations per second.
    float frequency() const { return frequency_; }
    void setFrequency(float hz);
    /// Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    /// True once the Box2D joint exists.
    bool isConnected() const { return rt_.joint != nullptr; }
    /// True while the spring is the pair of axis springs that can rest at length 0.
    bool restsAtZero() const { return rt_.axisJoint != nullptr; }

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Engine use.
    /// Makes the Box2D joint when both bodies exist; returns whether it exists.
    bool tryCreate();
    void destroyJoint();
    /// Box2D destroyed the joint with one of its bodies; the world retries later.
    void jointGone();
    /// Recomputes stiffness and damping from the bodies' current masses.
    void retune();
    void forgetWorld() { rt_ = {}; }

private:
    struct Runtime {
        PhysicsWorld* world = nullptr;
        b2Joint* joint = nullptr;
        b2Joint* axisJoint = nullptr;  // the y-axis half of a zero-length spring
        bool wantsBody = false;  // a connected body was set: never fall back to the world
        bool reported = false;
        Runtime() = default;
        Runtime(const Runtime&) {}  // a copied component starts unbuilt
        Runtime& operator=(Runtime&&) = default;  // resetting with `rt_ = {}`
    };

    void configChanged();
    void leaveWorld();
    void createAxisPair(b2DistanceJointDef def);

    Handle<Rigidbody2D> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    float distance_ = 0.005f;
    bool autoConfigureDistance_ = false;
    float dampingRatio_ = 0.f;
    float frequency_ = 1.f;
    bool enableCollision_ = false;
    Runtime rt_;
};

}  // namespace qv
