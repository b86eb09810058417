#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

class b2Body;
class b2Joint;

namespace qv {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// Flags; combine with | and test with &.
enum class RigidbodyConstraints2D : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return (static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)) != 0;
}

/// How the drawn pose (the transform between physics steps) follows the simulated one: None
/// shows the last step's pose, Interpolate blends the last two steps' poses by the frame's
/// place between them (one step behind, smooth), Extrapolate runs the last step's motion on.
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };
/// Continuous keeps a fast body from tunnelling through other moving bodies.
enum class CollisionDetectionMode2D { Discrete, Continuous };
/// Force acts during the next physics step only; Impulse changes the velocity at once.
enum class ForceMode2D { Force, Impulse };

/// A simulated body. Its mass is set explicitly (default 1, centred on the object's origin)
/// and never derived from collider areas; it survives type and constraint changes.
///
/// Freezing x and y together makes the body kinematic at rest, so springs pulling on it
/// cannot move it; it cannot turn either while frozen that way. Freezing one axis pins the
/// body to a line through its current position with a wheel joint to the world (rotation
/// stays free unless frozen too); moving the transform by code moves that line with it.
class Rigidbody2D final : public Component {
    QV_COMPONENT(Rigidbody2D)

public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// True makes it kinematic, false dynamic.
    void setIsKinematic(bool on);

    float mass() const { return mass_; }
    /// Values below 0.0001 (or not finite) become 0.0001.
    void setMass(float kilograms);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear damping per second.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints2D c);
    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);
    /// A body that is not simulated keeps its pose and takes part in no contacts.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    /// Metres per second; zero while the body does not exist yet.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, anticlockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// World pose of the body (the transform's before the body exists).
    Vec2 position() const;
    /// Teleports the body and its transform.
    void setPosition(Vec2 p);
    float rotation() const;
    void setRotation(float degrees);

    /// True while the body is in the physics world (enabled, with a world and a finite pose);
    /// velocities and forces given without one are dropped.
    bool hasBody() const { return rt_.body != nullptr; }

    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// True while one of the body's solid colliders touches a solid collider of an object
    /// tagged `tag`, as the physics has it now (also between the sub-steps of a step, where
    /// contact messages have not been sent yet).
    bool isTouchingTag(std::string_view tag) const;
    void wakeUp();
    bool isAwake() const;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Engine use (the physics world and the colliders and joints on this body).
    b2Body* body() const { return rt_.body; }
    /// Re-applies the explicit mass and inertia, then retunes the springs on the body.
    void applyMass();
    void attachCollider(Collider2D* c);
    void detachCollider(Collider2D* c);
    /// Teleports the body when code moved its transform since the last write.
    void syncFromTransform();
    /// Writes the simulated pose into the transform.
    void syncToTransform();
    /// Keeps the pose the body starts a physics step from, to blend drawn poses from.
    void recordStepStart();
    /// Writes the drawn pose for a frame `fraction` of a step past the last one (see the mode).
    void writeDrawnPose(float fraction);
    /// True while the transform shows the drawn pose as written (code has not moved it since).
    bool showsDrawnPose() const;
    /// Puts the simulated pose back into the transform.
    void restoreSimulatedPose();
    /// Drops every Box2D pointer without touching Box2D (the world is going away).
    void forgetWorld() { rt_ = {}; }
    /// Gives Box2D the continuous force added since the last step, for one (sub-)step.
    void applyHeldForce();
    /// The step is over: the force added for it is spent.
    void dropHeldForce() {
        rt_.heldForce = {};
        rt_.forceHeld = false;
    }

private:
    // Run-time state: a copy (template clone) starts without any of it.
    struct Runtime {
        PhysicsWorld* world = nullptr;
        b2Body* body = nullptr;
        b2Joint* axisLock = nullptr;
        std::vector<Collider2D*> colliders;
        Vec3 writtenPosition;
        float writtenRotation = 0.f;
        Vec2 stepStart;  // the simulated pose before the last step (radians)
        float stepStartAngle = 0.f;
        bool drawnPoseShown = false;
        Vec2 heldForce;  // continuous force for the coming step
        bool forceHeld = false;  // the world knows of it
        Runtime() = default;
        Runtime(const Runtime&) {}  // a copied component starts unbuilt
        Runtime& operator=(Runtime&&) = default;  // resetting with `rt_ = {}`
    };

    void createBody();
    /// With reattach, the colliders that stay move to the next body up or become static.
    void destroyBody(bool reattach);
    void applyType();
    void applyAxisLock();
    void recordWrittenPose();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    bool simulated_ = true;
    Runtime rt_;
};

}  // namespace qv
