#include "platform/physics/SpringJoint2D.h"

#include "platform/content/ContentRanges.h"
#include "platform/physics/B2Convert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <cmath>

namespace qv {
namespace {

// Large but finite: Box2D's own default (FLT_MAX) turns into an infinite bias in its solver.
constexpr float kUnlimitedLength = 1.0e6f;
// How far out along its axis each half of a zero-length spring is anchored (metres). Its pull
// strays from its axis by offset / reach and its length by offset² / (2 × reach): at 50 m a
// stretch of half a metre is off by 1 % in direction and 2.5 mm in length.
constexpr float kAxisReach = 50.f;

bool cannotTurn(const b2Body& body) { return body.IsFixedRotation() || body.GetType() == b2_staticBody; }

b2Vec2 scaled(Vec2 local, const Transform& t) {
    Vec3 s = t.lossyScale();
    return {local.x * s.x, local.y * s.y};
}

// A negative ratio feeds energy in on every step and the bodies fly apart.
float checkedDampingRatio(const SpringJoint2D& spring, float ratio) {
    if (std::isfinite(ratio) && ratio >= 0.f) return ratio;
    Log::error("[physics] the damping ratio of the spring on \"" + spring.name() + "\" must be 0 or more; it is 0");
    return 0.f;
}

}  // namespace

SpringJoint2D::~SpringJoint2D() { leaveWorld(); }

void SpringJoint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    configChanged();
}

void SpringJoint2D::setAnchor(Vec2 local) {
    anchor_ = local;
    configChanged();
}

void SpringJoint2D::setConnectedAnchor(Vec2 local) {
    connectedAnchor_ = local;
    configChanged();
}

void SpringJoint2D::setDistance(float d) {
    distance_ = std::isfinite(d) ? std::max(d, 0.f) : 0.f;
    configChanged();
}

void SpringJoint2D::setAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    configChanged();
}

void SpringJoint2D::setDampingRatio(float ratio) {
    dampingRatio_ = checkedDampingRatio(*this, ratio);
    retune();
}

void SpringJoint2D::setFrequency(float hz) {
    // Between a spring and a rigid link the joint itself changes.
    bool rigidBefore = frequency_ <= 0.f;
    frequency_ = hz;
    if (rigidBefore != (frequency_ <= 0.f))
        configChanged();
    else
        retune();
}

void SpringJoint2D::setAsForce(bool on) {
    asForce_ = on;
    configChanged();
}

void SpringJoint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    configChanged();
}

void SpringJoint2D::visitFields(FieldVisitor& v) {
    field(v, "connectedBody", connectedBody_);
    field(v, "anchor", anchor_);
    field(v, "connectedAnchor", connectedAnchor_);
    field(v, "distance", distance_, ContentRanges::springDistance);
    field(v, "autoConfigureDistance", autoConfigureDistance_);
    field(v, "dampingRatio", dampingRatio_, ContentRanges::dampingRatio);
    field(v, "frequency", frequency_, ContentRanges::springFrequency);
    field(v, "enableCollision", enableCollision_);
    field(v, "asForce", asForce_);
}

void SpringJoint2D::onEnable() {
    PhysicsWorld* world = Engine::find<PhysicsWorld>();
    if (!world || rt_.world) return;
    rt_.world = world;
    rt_.wantsBody = static_cast<bool>(connectedBody_);
    world->addJoint(this);
    if (!tryCreate()) world->jointPending(this);
}

void SpringJoint2D::onDisable() { leaveWorld(); }
void SpringJoint2D::onDestroy() { leaveWorld(); }

void SpringJoint2D::leaveWorld() {
    if (!rt_.world) return;
    destroyJoint();
    rt_.world->removeJoint(this);
    rt_ = {};
}

void SpringJoint2D::configChanged() {
    if (!rt_.world) return;
    rt_.wantsBody = static_cast<bool>(connectedBody_);
    destroyJoint();
    if (!tryCreate()) rt_.world->jointPending(this);
}

bool SpringJoint2D::tryCreate() {
    if (rt_.joint || rt_.pushes) return true;
    if (!rt_.world) return false;
    Rigidbody2D* own = gameObject().getComponent<Rigidbody2D>();
    if (!own || !own->body()) return false;
    Rigidbody2D* other = connectedBody_.get();
    // A connected body that has gone does not turn this into a spring to the world.
    if (!other && rt_.wantsBody) return false;
    if (other && !other->body()) return false;
    if (other == own) {
        if (!rt_.reported) Log::error("[physics] the spring on \"" + name() + "\" is connected to its own body");
        rt_.reported = true;
        return false;
    }
    b2DistanceJointDef def;
    def.bodyA = own->body();
    def.bodyB = other ? other->body() : &rt_.world->groundBody();
    def.localAnchorA = scaled(anchor_, own->transform());
    def.localAnchorB = other ? scaled(connectedAnchor_, other->transform()) : toB2(connectedAnchor_);
    if (autoConfigureDistance_)
        distance_ = b2Distance(def.bodyA->GetWorldPoint(def.localAnchorA), def.bodyB->GetWorldPoint(def.localAnchorB));
    def.length = std::max(distance_, b2_linearSlop);
    if (frequency_ > 0.f) {
        def.minLength = 0.f;
        def.maxLength = kUnlimitedLength;
    } else {
        def.minLength = def.length;
        def.maxLength = def.length;
    }
    def.collideConnected = enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (frequency_ > 0.f && asForce_)
        createForceSpring(def);
    else if (frequency_ > 0.f && distance_ < b2_linearSlop && (cannotTurn(*def.bodyA) || cannotTurn(*def.bodyB)))
        createAxisPair(def);
    else
        rt_.joint = rt_.world->world().CreateJoint(&def);
    retune();
    return true;
}

void SpringJoint2D::createAxisPair(b2DistanceJointDef def) {
    // The far anchors go on the end that cannot turn, so its axes stay put and the long lever
    // never twists anything.
    const bool farOnA = cannotTurn(*def.bodyA);
    b2Vec2& far = farOnA ? def.localAnchorA : def.localAnchorB;
    const b2Vec2 at = far;
    def.length = kAxisReach;
    def.minLength = 0.f;
    def.maxLength = kUnlimitedLength;
    far = at + b2Vec2(kAxisReach, 0.f);
    rt_.joint = rt_.world->world().CreateJoint(&def);
    far = at + b2Vec2(0.f, kAxisReach);
    rt_.axisJoint = rt_.world->world().CreateJoint(&def);
}

void SpringJoint2D::createForceSpring(const b2DistanceJointDef& def) {
    rt_.anchorA = fromB2(def.localAnchorA);
    rt_.anchorB = fromB2(def.localAnchorB);
    rt_.restLength = distance_;
    rt_.bodyA = def.bodyA;
    rt_.bodyB = def.bodyB;
    rt_.collideConnected = def.collideConnected;
    rt_.pushes = true;
    rt_.world->addForceSpring(this);
}

// A friction joint that may apply no force at all: it never acts, it only makes the two bodies
// one island for Box2D, so they sleep and wake together as jointed bodies do.
void SpringJoint2D::setLinked(bool linked) {
    if (!rt_.pushes || linked == (rt_.joint != nullptr)) return;
    if (!linked) {
        rt_.world->world().DestroyJoint(rt_.joint);
        rt_.joint = nullptr;
        return;
    }
    b2FrictionJointDef link;
    link.bodyA = rt_.bodyA;
    link.bodyB = rt_.bodyB;
    link.maxForce = 0.f;
    link.maxTorque = 0.f;
    link.collideConnected = rt_.collideConnected;
    link.userData.pointer = reinterpret_cast<uintptr_t>(this);
    rt_.joint = rt_.world->world().CreateJoint(&link);
}

void SpringJoint2D::applyForce() {
    if (!rt_.pushes) return;
    b2Body* a = rt_.bodyA;
    b2Body* b = rt_.bodyB;
    if (!a->IsAwake() && !b->IsAwake()) return;
    const b2Vec2 pa = a->GetWorldPoint(toB2(rt_.anchorA));
    const b2Vec2 pb = b->GetWorldPoint(toB2(rt_.anchorB));
    const b2Vec2 gap = pb - pa;
    const b2Vec2 closing = b->GetLinearVelocityFromWorldPoint(pb) - a->GetLinearVelocityFromWorldPoint(pa);
    b2Vec2 pull;
    if (rt_.restLength <= 0.f) {
        // A zero-length spring pulls along the gap's whole vector, so it can rest at 0.
        pull = rt_.stiffness * gap + rt_.damping * closing;
    } else {
        const float length = gap.Length();
        if (length < b2_epsilon) return;  // no direction to push along
        const b2Vec2 along = (1.f / length) * gap;
        pull = (rt_.stiffness * (length - rt_.restLength) + rt_.damping * b2Dot(closing, along)) * along;
    }
    // Not waking: a sleeping body's island is at rest, and Box2D ignores forces on bodies that
    // do not move by forces (static, kinematic).
    a->ApplyForce(pull, pa, false);
    b->ApplyForce(-pull, pb, false);
}

void SpringJoint2D::destroyJoint() {
    if (rt_.pushes) rt_.world->removeForceSpring(this);
    rt_.pushes = false;
    rt_.bodyA = rt_.bodyB = nullptr;
    for (b2Joint** j : {&rt_.joint, &rt_.axisJoint}) {
        if (*j) rt_.world->world().DestroyJoint(*j);
        *j = nullptr;
    }
}

void SpringJoint2D::jointGone() {
    // Both halves of an axis pair join the same two bodies, so they go together.
    const bool had = rt_.joint || rt_.axisJoint || rt_.pushes;
    if (rt_.pushes && rt_.world) rt_.world->removeForceSpring(this);
    rt_.pushes = false;
    rt_.bodyA = rt_.bodyB = nullptr;
    rt_.joint = rt_.axisJoint = nullptr;
    if (had && rt_.world) rt_.world->jointPending(this);
}

void SpringJoint2D::retune() {
    if ((!rt_.joint && !rt_.pushes) || frequency_ <= 0.f) return;
    dampingRatio_ = checkedDampingRatio(*this, dampingRatio_);  // fields from content arrive unchecked
    float stiffness = 0.f;
    float damping = 0.f;
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, rt_.pushes ? rt_.bodyA : rt_.joint->GetBodyA(),
                      rt_.pushes ? rt_.bodyB : rt_.joint->GetBodyB());
    if (rt_.pushes) {
        rt_.stiffness = stiffness;
        rt_.damping = damping;
        return;
    }
    for (b2Joint* j : {rt_.joint, rt_.axisJoint}) {
        if (!j) continue;
        static_cast<b2DistanceJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2DistanceJoint*>(j)->SetDamping(damping);
    }
}

}  // namespace qv
