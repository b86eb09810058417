/*
 * Keeps one Box2D body in line with a component's settings and its object's transform. Setters
 * store a value and pass it on when a body exists; createBody applies the stored values when one
 * is made, and destroyBody clears the runtime state in rt_. Poses travel both ways:
 * syncFromTransform teleports the body after code moves the transform, while syncToTransform and
 * writeDrawnPose write body poses out. Both record what they wrote, which is how a later sync
 * tells code's moves from its own. Type, mass and axis lock are applied together, in that order,
 * because each depends on the one before.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/content/ContentRanges.h"
#include "platform/math/Mathf.h"
#include "platform/physics/B2Convert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Box2D turns a dynamic body's mass of zero or less into 1 kg, so masses are held above zero here.
constexpr float kMinMass = 0.0001f;
// Inertia per kilogram of a body without any area (a disc of 0.5 m), so springs can still turn it.
constexpr float kBareInertiaPerKg = 0.125f;

// Both position axes frozen. applyType runs a dynamic body in this state as kinematic, so no
// per-axis joint is needed.
bool frozenXY(RigidbodyConstraints2D c) {
    return (c & RigidbodyConstraints2D::FreezePositionX) && (c & RigidbodyConstraints2D::FreezePositionY);
}

// True when a body between the collider and `owner` (the collider's own object included) has
// a claim on it first.
bool closerBody(const Collider2D& c, const GameObject& owner) {
    // Walks up from the collider and stops before `owner`, so a collider on `owner` itself has no
    // closer body. Only components that hold a body count; a disabled one has none and claims
    // nothing.
    for (const Transform* t = &c.transform(); t && &t->gameObject() != &owner; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject().getComponents<Rigidbody2D>())
            if (rb->body()) return true;
    return false;
}

void reportNonFinite(const Rigidbody2D& rb, const char* what) {
    Log::error(std::string("[physics] ignored a non-finite ") + what + " on \"" + rb.name() + "\"");
}

// Box2D asserts on negative damping, and a body that gains speed every step runs away.
float checkedDrag(const Rigidbody2D& rb, float drag, const char* what) {
    // NaN and infinity fail the first test, so they end at 0 just as negative values do.
    if (std::isfinite(drag) && drag >= 0.f) return drag;
    Log::error(std::string("[physics] ") + what + " on \"" + rb.name() + "\" must be 0 or more; it is 0");
    return 0.f;
}

}  // namespace

// Passes false: the colliders are released but not rebuilt, unlike on disable or destroy.
Rigidbody2D::~Rigidbody2D() { destroyBody(false); }

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (rt_.body) applyType();
}

void Rigidbody2D::setIsKinematic(bool on) { setBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

void Rigidbody2D::setMass(float kilograms) {
    // Zero, negative and non-finite masses all become the minimum, so -5 gives 0.0001.
    mass_ = std::isfinite(kilograms) ? std::max(kilograms, kMinMass) : kMinMass;
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (rt_.body) rt_.body->SetGravityScale(scale);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = checkedDrag(*this, drag, "drag");
    if (rt_.body) rt_.body->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = checkedDrag(*this, drag, "angular drag");
    if (rt_.body) rt_.body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    if (!rt_.body) return;
    bool fixed = c & RigidbodyConstraints2D::FreezeRotation;
    // Changing fixed rotation makes Box2D recompute mass from fixture density, so applyType must
    // follow: it ends in applyMass, which puts the explicit mass back.
    if (rt_.body->IsFixedRotation() != fixed) rt_.body->SetFixedRotation(fixed);
    applyType();
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (rt_.body) rt_.body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    if (rt_.body) rt_.body->SetEnabled(on);
}

Vec2 Rigidbody2D::velocity() const { return rt_.body ? fromB2(rt_.body->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finite(v)) return reportNonFinite(*this, "velocity");
    if (!rt_.body) return;
    // A frozen axis stays still whatever code asks of it.
    if (constraints_ & RigidbodyConstraints2D::FreezePositionX) v.x = 0.f;
    if (constraints_ & RigidbodyConstraints2D::FreezePositionY) v.y = 0.f;
    // Box2D ignores this on a static body, and wakes a sleeping one when the speed is not zero.
    rt_.body->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return rt_.body ? rt_.body->GetAngularVelocity() * mathf::kRadToDeg : 0.f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return reportNonFinite(*this, "angular velocity");
    // Box2D would still turn a fixed-rotation or frozen kinematic body at a set speed.
    if (!rt_.body || (constraints_ & RigidbodyConstraints2D::FreezeRotation) || frozenXY(constraints_)) return;
    rt_.body->SetAngularVelocity(degreesPerSecond * mathf::kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    // The body is asked first because between steps the transform may hold a blended drawn pose
    // instead of the simulated one.
    return rt_.body ? fromB2(rt_.body->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::setPosition(Vec2 p) {
    if (!finite(p)) return reportNonFinite(*this, "position");
    Vec3 old = transform().position();
    transform().setPosition({p.x, p.y, old.z});
    // Moves the body at once, so position() and later queries see the new place without waiting
    // for the next step.
    syncFromTransform();
}

float Rigidbody2D::rotation() const {
    return rt_.body ? rt_.body->GetAngle() * mathf::kRadToDeg : transform().rotation();
}

void Rigidbody2D::setRotation(float degrees) {
    if (!std::isfinite(degrees)) return reportNonFinite(*this, "rotation");
    transform().setRotation(degrees);
    syncFromTransform();
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!finite(force)) return reportNonFinite(*this, "force");
    if (!rt_.body) return;
    // An impulse changes the velocity immediately, so it is not held for the sub-steps.
    if (mode == ForceMode2D::Impulse) return rt_.body->ApplyLinearImpulseToCenter(toB2(force), true);
    if (rt_.world->pushingSubStep()) return rt_.body->ApplyForceToCenter(toB2(force), true);
    // Held here and handed to Box2D before each of the step's sub-steps (Box2D clears its
    // forces after each), so a force acts for the whole next step, and only that step.
    // Only a sleeping body is woken: waking restarts the countdown to sleep.
    if (!rt_.body->IsAwake()) rt_.body->SetAwake(true);
    // The flag registers the body with the world once; further forces only add up, so (1, 0) and
    // (2, 0) are held as (3, 0).
    if (!rt_.forceHeld) rt_.world->holdForce(this);
    rt_.forceHeld = true;
    rt_.heldForce = rt_.heldForce + force;
}

bool Rigidbody2D::isTouchingTag(std::string_view tag) const {
    if (!rt_.body) return false;
    for (const b2ContactEdge* e = rt_.body->GetContactList(); e; e = e->next) {
        const b2Contact& c = *e->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, so IsTouching is needed to
        // know that the shapes meet. Triggers and disabled contacts do not count as touching.
        if (!c.IsTouching() || !c.IsEnabled() || c.GetFixtureA()->IsSensor() || c.GetFixtureB()->IsSensor()) continue;
        const b2Fixture* other = c.GetFixtureA()->GetBody() == rt_.body ? c.GetFixtureB() : c.GetFixtureA();
        const Collider2D* collider = colliderOf(const_cast<b2Fixture*>(other));
        // The tag compared is that of the collider's own object, which may be a child of the
        // object holding the body.
        if (collider && collider->gameObject().tag() == tag) return true;
    }
    return false;
}

void Rigidbody2D::applyHeldForce() {
    // Passing false leaves a sleeping body asleep, and Box2D then drops the force; addForce has
    // already done the waking.
    if (rt_.body) rt_.body->ApplyForceToCenter(toB2(rt_.heldForce), false);
}

void Rigidbody2D::wakeUp() {
    if (rt_.body) rt_.body->SetAwake(true);
}

bool Rigidbody2D::isAwake() const { return rt_.body && rt_.body->IsAwake(); }

void Rigidbody2D::visitFields(FieldVisitor& v) {
    field(v, "bodyType", bodyType_, {"Dynamic", "Kinematic", "Static"});
    field(v, "mass", mass_, ContentRanges::mass);
    field(v, "gravityScale", gravityScale_, ContentRanges::gravityScale);
    field(v, "drag", drag_, ContentRanges::drag);
    field(v, "angularDrag", angularDrag_, ContentRanges::drag);
    // The names run through the combinations of three flags in binary order, X, then Y, then
    // rotation, so the sixth joins X and rotation.
    field(v, "constraints", constraints_,
          {"None", "FreezePositionX", "FreezePositionY", "FreezePosition", "FreezeRotation",
           "FreezePositionXAndRotation", "FreezePositionYAndRotation", "FreezeAll"});
    field(v, "interpolation", interpolation_, {"None", "Interpolate", "Extrapolate"});
    field(v, "collisionDetection", collisionDetection_, {"Discrete", "Continuous"});
    field(v, "simulated", simulated_);
}

void Rigidbody2D::onEnable() { createBody(); }
void Rigidbody2D::onDisable() { destroyBody(true); }
// Finds no body and returns at once if onDisable has already run.
void Rigidbody2D::onDestroy() { destroyBody(true); }

void Rigidbody2D::createBody() {
    if (rt_.body) return;
    PhysicsWorld* world = Engine::find<PhysicsWorld>();
    if (!world) return;
    Vec3 p = transform().position();
    float degrees = transform().rotation();
    if (!finite(p.xy()) || !std::isfinite(degrees)) {
        Log::error("[physics] \"" + name() + "\" has a non-finite pose; it gets no body");
        return;
    }
    // Fields read from content arrive unchecked.
    drag_ = checkedDrag(*this, drag_, "drag");
    angularDrag_ = checkedDrag(*this, angularDrag_, "angular drag");
    b2BodyDef def;
    def.position = toB2(p.xy());
    def.angle = degrees * mathf::kDegToRad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = constraints_ & RigidbodyConstraints2D::FreezeRotation;
    def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated_;
    // Leads from a Box2D body back to this component, so the body must not outlive it; the
    // destructor sees to that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    rt_.world = world;
    // The definition leaves the type at Box2D's default, static, until applyType below sets the
    // real one. Box2D forbids creating bodies while it is stepping.
    rt_.body = world->world().CreateBody(&def);
    recordWrittenPose();
    // Without a recorded start, the first interpolated frame would blend from a pose the body
    // never had.
    recordStepStart();
    applyType();
    world->addBody(this);
    // Built colliders below that were static, or on a farther body, now belong here; those
    // still waiting for their onEnable find this body then.
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>())
        if (c->enableNotified() && c->attachedRigidbody() != this && !closerBody(*c, gameObject())) c->rebuild();
}

void Rigidbody2D::destroyBody(bool reattach) {
    if (!rt_.body) return;
    PhysicsWorld* world = rt_.world;
    // A copy, because detachCollider can shrink the member list during the loop and the reset of
    // rt_ empties it before the rebuild.
    std::vector<Collider2D*> colliders = rt_.colliders;
    for (Collider2D* c : colliders) c->release();
    // Removed first, since DestroyBody would otherwise report this joint to the destruction
    // listener along with the springs.
    if (rt_.axisLock) world->world().DestroyJoint(rt_.axisLock);
    // Springs on this body are told through the destruction listener and wait for it to return.
    world->world().DestroyBody(rt_.body);
    world->removeBody(this);
    // Must come before the rebuild below: with body() now null, colliders looking for a body pass
    // this one over.
    rt_ = {};
    if (!reattach) return;
    for (Collider2D* c : colliders)
        if (!c->destroyScheduled() && !c->gameObject().destroyScheduled() && c->isActiveAndEnabled()) c->rebuild();
}

void Rigidbody2D::applyType() {
    b2BodyType want = b2_dynamicBody;
    if (bodyType_ == RigidbodyType2D::Kinematic) want = b2_kinematicBody;
    if (bodyType_ == RigidbodyType2D::Static) want = b2_staticBody;
    bool hold = want == b2_dynamicBody && frozenXY(constraints_);
    // A kinematic body is not moved by forces, gravity or contacts. Its rotation stops too, even
    // when FreezeRotation is not set.
    if (hold) want = b2_kinematicBody;
    if (rt_.body->GetType() != want) rt_.body->SetType(want);
    if (hold) {
        // A kinematic body would keep drifting at the speed it had when it was dynamic.
        rt_.body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        rt_.body->SetAngularVelocity(0.f);
    }
    applyMass();
    applyAxisLock();
}

void Rigidbody2D::applyMass() {
    mass_ = std::isfinite(mass_) ? std::max(mass_, kMinMass) : kMinMass;
    if (!rt_.body) return;
    // Box2D resets mass from fixture density after type, rotation and fixture changes; ours is
    // explicit, so the shapes only lend their inertia, scaled to that mass.
    if (rt_.body->GetType() == b2_dynamicBody) {
        float area = 0.f;
        float inertia = 0.f;
        for (b2Fixture* f = rt_.body->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData shape;
            // With a density of 1 the computed mass equals the shape's area, and the inertia is
            // taken about the body's origin.
            f->GetShape()->ComputeMass(&shape, 1.f);
            area += shape.mass;
            inertia += shape.I;
        }
        b2MassData md;
        md.mass = mass_;
        // The centre of mass stays at the object's origin, however lopsided the shapes are.
        md.center.SetZero();
        // A 2 by 1 box centred on the origin has area 2 and inertia 0.833; at 6 kg that gives
        // 0.833 * 6 / 2 = 2.5. Without any shapes, 4 kg gives 0.5.
        md.I = area > 0.f && inertia > 0.f ? inertia * mass_ / area : mass_ * kBareInertiaPerKg;
        rt_.body->SetMassData(&md);
    }
    // Springs are retuned after each mass or type change. The axis lock is in this list too, but
    // has no user data and is skipped.
    for (b2JointEdge* e = rt_.body->GetJointList(); e; e = e->next)
        if (auto* spring = reinterpret_cast<SpringJoint2D*>(e->joint->GetUserData().pointer)) spring->retune();
}

void Rigidbody2D::applyAxisLock() {
    if (rt_.axisLock) {
        rt_.world->world().DestroyJoint(rt_.axisLock);
        // Cleared here because the return below may leave the body without a lock.
        rt_.axisLock = nullptr;
    }
    bool fx = constraints_ & RigidbodyConstraints2D::FreezePositionX;
    bool fy = constraints_ & RigidbodyConstraints2D::FreezePositionY;
    // Equal flags mean neither axis is frozen, or both, which applyType has handled by making the
    // body kinematic.
    if (fx == fy || rt_.body->GetType() != b2_dynamicBody) return;
    // Box2D has no per-axis lock: a wheel joint without a spring keeps the body on a line
    // along the free axis and leaves its rotation alone.
    b2Vec2 v = rt_.body->GetLinearVelocity();
    // Drops the speed along the frozen axis, so the new joint does not start by fighting it.
    rt_.body->SetLinearVelocity(fx ? b2Vec2(0.f, v.y) : b2Vec2(v.x, 0.f));
    b2WheelJointDef def;
    // The axis given is the free one: freezing X passes (0, 1), and the body slides up and down
    // through its present position.
    def.Initialize(&rt_.world->groundBody(), rt_.body, rt_.body->GetPosition(), fx ? b2Vec2(0.f, 1.f) : b2Vec2(1.f, 0.f));
    rt_.axisLock = rt_.world->world().CreateJoint(&def);
}

void Rigidbody2D::attachCollider(Collider2D* c) {
    // A collider listed twice would be released and rebuilt twice by destroyBody.
    if (std::find(rt_.colliders.begin(), rt_.colliders.end(), c) == rt_.colliders.end()) rt_.colliders.push_back(c);
}

void Rigidbody2D::detachCollider(Collider2D* c) { std::erase(rt_.colliders, c); }

void Rigidbody2D::recordWrittenPose() {
    // Reads the pose back instead of keeping the value that was set, so rounding inside the
    // transform cannot pass for a move by code in syncFromTransform's exact comparison.
    rt_.writtenPosition = transform().position();
    rt_.writtenRotation = transform().rotation();
}

void Rigidbody2D::syncFromTransform() {
    if (!rt_.body) return;
    Vec3 p = transform().position();
    float degrees = transform().rotation();
    if (p == rt_.writtenPosition && degrees == rt_.writtenRotation) return;
    if (!finite(p.xy()) || !std::isfinite(degrees)) {
        // The body keeps its last good pose, and the written pose is left alone, so the next sync
        // checks again.
        reportNonFinite(*this, "transform pose");
        return;
    }
    rt_.body->SetTransform(toB2(p.xy()), degrees * mathf::kDegToRad);
    // SetTransform does not wake a body, so one asleep on the floor would hang in the air after
    // being moved up.
    rt_.body->SetAwake(true);
    recordWrittenPose();
    recordStepStart();  // a teleport is drawn where it lands, not blended from where it left
    // The locked axis is pinned where the body now is.
    if (rt_.axisLock) applyAxisLock();
}

void Rigidbody2D::syncToTransform() {
    // Static and disabled bodies are not moved by the step, so their transforms are left as they
    // are.
    if (!rt_.body || rt_.body->GetType() == b2_staticBody || !rt_.body->IsEnabled()) return;
    Transform& t = transform();
    b2Vec2 p = rt_.body->GetPosition();
    t.setPosition({p.x, p.y, t.position().z});
    t.setRotation(rt_.body->GetAngle() * mathf::kRadToDeg);
    recordWrittenPose();
    rt_.drawnPoseShown = false;
}

void Rigidbody2D::recordStepStart() {
    if (!rt_.body) return;
    // Must be taken before the step moves the body; writeDrawnPose measures the step's movement
    // from here.
    rt_.stepStart = fromB2(rt_.body->GetPosition());
    rt_.stepStartAngle = rt_.body->GetAngle();
}

void Rigidbody2D::writeDrawnPose(float fraction) {
    if (interpolation_ == RigidbodyInterpolation2D::None || !rt_.body || rt_.body->GetType() == b2_staticBody ||
        !rt_.body->IsEnabled())
        return;
    const Vec2 now = fromB2(rt_.body->GetPosition());
    const float angle = rt_.body->GetAngle();
    // Interpolate draws between the last two steps; Extrapolate carries the last step on.
    const float t = interpolation_ == RigidbodyInterpolation2D::Interpolate ? fraction - 1.f : fraction;
    // With a step from x = 2 to x = 3 and a fraction of 0.25, Interpolate has t = -0.75 and draws
    // 2.25, while Extrapolate has t = 0.25 and draws 3.25.
    const Vec2 p = now + (now - rt_.stepStart) * t;
    // Box2D does not wrap angles, so the plain difference holds even across a full turn.
    const float a = angle + (angle - rt_.stepStartAngle) * t;
    Transform& tr = transform();
    tr.setPosition({p.x, p.y, tr.position().z});
    tr.setRotation(a * mathf::kRadToDeg);
    // Keeps the drawn pose from being taken for a teleport at the next sync; the body itself is
    // not touched.
    recordWrittenPose();
    rt_.drawnPoseShown = true;
}

bool Rigidbody2D::showsDrawnPose() const {
    // False once code has moved the object since drawing, because restoring the simulated pose
    // would then wipe out that move.
    return rt_.drawnPoseShown && transform().position() == rt_.writtenPosition &&
           transform().rotation() == rt_.writtenRotation;
}

void Rigidbody2D::restoreSimulatedPose() { syncToTransform(); }

}  // namespace qv
