#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Engine.h"

#include <memory>
#include <vector>

class b2Body;
class b2World;

namespace qv {

class Collider2D;
class Rigidbody2D;
class SpringJoint2D;
class StepForce;

/// The 2D physics world: one Box2D world stepped at the fixed interval.
///
/// Each step: transforms moved by code (directly or through a parent) teleport their bodies;
/// Box2D steps; simulated poses go back into the transforms, parents before children; then the
/// step's contacts are delivered: collision and trigger enter / stay / exit messages to the
/// objects of both colliders (and to a collider's body object when that is another object).
/// Handlers may create and destroy bodies; messages whose collider or object is gone by the
/// time they are delivered are skipped.
///
/// Install one with install(engine); components find it through the engine's services and
/// build nothing without it.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds the world to the engine's frame and makes it the engine's physics service.
    void install(Engine& engine);

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    void beginFixedSteps() override;
    void fixedStep(float seconds) override;
    /// Draws interpolated bodies between their last two steps (physics keeps its own poses).
    void endFixedSteps(float fraction) override;
    void sceneUnloading() override;

    /// Turns contacts between two colliders off (or back on); it lasts while both exist.
    void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    /// ignoreCollision for every pair of the group, each collider with itself too, in order;
    /// null entries are skipped.
    void ignoreCollisions(const std::vector<Collider2D*>& group);
    bool isIgnoringCollision(const Collider2D& a, const Collider2D& b) const;
    /// Every enabled collider, trigger or solid, whose shape covers the point.
    std::vector<Collider2D*> overlapPoint(Vec2 point);
    /// The same into a list the caller keeps (cleared first), for code that asks every frame.
    void overlapPoint(Vec2 point, std::vector<Collider2D*>& found);
    /// The first of them, or null; allocates nothing once its list has grown.
    Collider2D* overlapPointFirst(Vec2 point);
    /// Pushes before every sub-step of every step, in the order added, until removed.
    void addStepForce(StepForce* f);
    void removeStepForce(StepForce* f);
    /// True while step forces push: a force added now acts on the coming sub-step only.
    bool pushingSubStep() const;

    /// Teleports bodies whose transforms code has moved since the last step (queries do it too).
    void syncTransforms();

    // Engine use (the physics components).
    b2World& world();
    /// A static body at the origin: the other end of springs without a connected body.
    b2Body& groundBody();
    void addBody(Rigidbody2D* rb);
    /// While on, contacts that end belong to a collider rebuilding its shape in place.
    void setReshaping(bool on);
    void removeBody(Rigidbody2D* rb);
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    /// A collider is going away for good: its ignore pairs and undelivered contacts go too.
    void forgetCollider(Collider2D* c);
    void addJoint(SpringJoint2D* j);
    void removeJoint(SpringJoint2D* j);
    /// A body holds a continuous force for the coming step.
    void holdForce(Rigidbody2D* rb);
    /// Springs applied as forces, pushed before every step in the order they were made.
    void addForceSpring(SpringJoint2D* j);
    void removeForceSpring(SpringJoint2D* j);
    /// Asks for another attempt at joints waiting for a body.
    void jointPending(SpringJoint2D* j);

private:
    void acquaint(Collider2D& c);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
