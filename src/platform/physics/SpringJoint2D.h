#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class b2Body;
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
///
/// Box2D's soft springs are solved implicitly, and the implicit step eats the swing: at a
/// 0.02 s step an undamped 8 Hz spring keeps only a few percent of it per period, whatever
/// damping ratio is asked for. With `asForce` the spring is instead a force the world applies
/// before each step, which Box2D's semi-implicit (symplectic) integration carries: its swing
/// then decays by its damping ratio. Such a spring is stable only while ω·h stays well under
/// 1 for the stiffest way the bodies can swing together, so it suits soft springs (a jelly's),
/// not rigid ones. Box2D still sees the bodies joined, so they sleep and wake together as
/// jointed bodies do: the world gives slack links (which cost the solver as much as a joint
/// that acts) only to as many of its force springs as join their bodies into the same groups.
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
    /// Applied as a force with the bodies' own integration (see above) instead of Box2D's
    /// implicit soft constraint.
    bool asForce() const { return asForce_; }
    void setAsForce(bool on);
    /// Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    /// True once the Box2D joint exists (for a force spring: once it pushes its two bodies).
    bool isConnected() const { return rt_.joint != nullptr || rt_.pushes; }
    /// True while the spring can rest at length 0: a force spring, or the pair of axis springs.
    bool restsAtZero() const { return rt_.axisJoint != nullptr || (rt_.pushes && frequency_ > 0.f); }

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
    /// A force spring pushes its bodies for the coming step (nothing while both sleep).
    void applyForce();
    /// A force spring's bodies (null for other springs).
    b2Body* pushedA() const { return rt_.pushes ? rt_.bodyA : nullptr; }
    b2Body* pushedB() const { return rt_.pushes ? rt_.bodyB : nullptr; }
    /// Gives a force spring its slack link, or takes it away (the world decides which need one).
    void setLinked(bool linked);
    bool linked() const { return rt_.pushes && rt_.joint != nullptr; }
    /// One of a force spring's bodies is gone and it had no link to hear it by.
    void bodyGone() { jointGone(); }
    size_t forceIndex() const { return rt_.forceIndex; }
    void setForceIndex(size_t at) { rt_.forceIndex = at; }
    void forgetWorld() { rt_ = {}; }

private:
    struct Runtime {
        PhysicsWorld* world = nullptr;
        b2Joint* joint = nullptr;
        b2Joint* axisJoint = nullptr;  // the y-axis half of a zero-length spring
        bool wantsBody = false;  // a connected body was set: never fall back to the world
        bool pushes = false;     // a force spring: rt_.joint, when there is one, only links the bodies
        b2Body* bodyA = nullptr;  // a force spring's bodies
        b2Body* bodyB = nullptr;
        bool collideConnected = false;
        size_t forceIndex = 0;   // its place in the world's list of force springs
        float stiffness = 0.f, damping = 0.f;  // of a force spring
        float restLength = 0.f;
        Vec2 anchorA, anchorB;  // scaled, in each body's frame
        bool reported = false;
        Runtime() = default;
        Runtime(const Runtime&) {}  // a copied component starts unbuilt
        Runtime& operator=(Runtime&&) = default;  // resetting with `rt_ = {}`
    };

    void configChanged();
    void leaveWorld();
    void createAxisPair(b2DistanceJointDef def);
    void createForceSpring(const b2DistanceJointDef& def);

    Handle<Rigidbody2D> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    float distance_ = 0.005f;
    bool autoConfigureDistance_ = false;
    float dampingRatio_ = 0.f;
    float frequency_ = 1.f;
    bool enableCollision_ = false;
    bool asForce_ = false;
    Runtime rt_;
};

}  // namespace qv
