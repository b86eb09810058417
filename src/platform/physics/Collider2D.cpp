#include "platform/physics/Collider2D.h"

#include "platform/math/Mathf.h"
#include "platform/physics/B2Convert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// How far a child collider may drift on its parent body (rounding) before it is rebuilt.
constexpr float kPlacementSlack = 1e-4f;

// The nearest body that exists, on this object or above it.
Rigidbody2D* nearestBody(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        for (Rigidbody2D* rb : g->getComponents<Rigidbody2D>())
            if (rb->body()) return rb;
    return nullptr;
}

// Copies a shape over another of the same kind; chains own their vertices and are not copied.
bool copyShape(const b2Shape& from, b2Shape& to) {
    if (from.GetType() != to.GetType()) return false;
    switch (from.GetType()) {
        case b2Shape::e_circle: static_cast<b2CircleShape&>(to) = static_cast<const b2CircleShape&>(from); return true;
        case b2Shape::e_polygon: static_cast<b2PolygonShape&>(to) = static_cast<const b2PolygonShape&>(from); return true;
        case b2Shape::e_edge: static_cast<b2EdgeShape&>(to) = static_cast<const b2EdgeShape&>(from); return true;
        default: return false;
    }
}

bool samePlacement(const ShapePlacement& a, const ShapePlacement& b) {
    return (a.translation - b.translation).sqrMagnitude() <= kPlacementSlack * kPlacementSlack &&
           std::fabs(a.rotationRadians - b.rotationRadians) <= kPlacementSlack;
}

}  // namespace

Vec2 ShapePlacement::apply(Vec2 local) const {
    Vec2 s{local.x * scale.x, local.y * scale.y};
    float c = std::cos(rotationRadians);
    float n = std::sin(rotationRadians);
    return Vec2{c * s.x - n * s.y, n * s.x + c * s.y} + translation;
}

float ShapePlacement::maxScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }

Collider2D::~Collider2D() {
    release();
    if (rt_.knownTo) rt_.knownTo->forgetCollider(this);
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider2D::setSharedMaterial(AssetRef<PhysicsMaterial2D> material) {
    sharedMaterial_ = std::move(material);
    shapeChanged();
}

PhysicsMaterial2D Collider2D::surface() const {
    return sharedMaterial_ ? *sharedMaterial_.get() : PhysicsMaterial2D{};
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return rt_.rigidbody; }

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
    for (b2Fixture* f : rt_.fixtures)
        if (f->TestPoint(toB2(worldPoint))) return true;
    return false;
}

void Collider2D::visitFields(FieldVisitor& v) {
    field(v, "offset", offset_);
    field(v, "isTrigger", isTrigger_);
    field(v, "sharedMaterial", sharedMaterial_);
}

void Collider2D::onEnable() { rebuild(); }
void Collider2D::onDisable() { release(); }

void Collider2D::rebuild() {
    // A shape rebuilt in place keeps touching what it touched: the world reads its contacts
    // ending and beginning again as a stay, not as leaving and entering.
    PhysicsWorld* world = isActiveAndEnabled() ? rt_.world : nullptr;
    if (world) world->setReshaping(true);
    release();
    if (world) world->setReshaping(false);
    if (isActiveAndEnabled()) build();
}

void Collider2D::build() {
    PhysicsWorld* world = Engine::find<PhysicsWorld>();
    if (!world) return;
    Transform& t = transform();
    Vec3 p = t.position();
    float degrees = t.rotation();
    if (!finite(p.xy()) || !std::isfinite(degrees)) {
        Log::error("[physics] \"" + name() + "\" has a non-finite pose; its collider is not built");
        return;
    }
    Rigidbody2D* rb = nearestBody(gameObject());
    b2Body* body = rb ? rb->body() : nullptr;
    if (!body) {
        b2BodyDef def;
        def.position = toB2(p.xy());
        def.angle = degrees * mathf::kDegToRad;
        body = world->world().CreateBody(&def);
        rt_.ownsBody = true;
    }
    rt_.world = world;
    rt_.body = body;
    rt_.rigidbody = rb;
    rt_.builtScale = t.lossyScale();
    rt_.placement = placementOn(rb);
    rt_.syncedPosition = p;
    rt_.syncedRotation = degrees;

    PhysicsMaterial2D material = surface();
    b2FixtureDef def;
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.isSensor = isTrigger_;
    // No density: the body's mass is explicit and must not follow the shapes' areas.
    def.density = 0.f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    createShapes(*body, def, rt_.placement);
    world->addCollider(this);
    if (rb) {
        rb->attachCollider(this);
        rb->applyMass();
    }
}

void Collider2D::addFixture(b2Body& body, b2FixtureDef& def) {
    if (!rt_.resizing) {
        rt_.fixtures.push_back(body.CreateFixture(&def));
        return;
    }
    std::size_t i = rt_.resized++;
    if (i >= rt_.fixtures.size() || !copyShape(*def.shape, *rt_.fixtures[i]->GetShape())) rt_.resizeFits = false;
}

bool Collider2D::resizeInPlace() {
    // Only a collider's own static body: Box2D moves a fixture's broad-phase box only with its
    // body, and putting a static body back on its own pose moves nothing else. A collider on a
    // simulated body is rebuilt, as its shape's mass and proxies go with the body's step.
    if (!rt_.ownsBody) return false;
    ShapePlacement placement = placementOn(nullptr);
    b2FixtureDef def;
    rt_.resizing = true;
    rt_.resizeFits = true;
    rt_.resized = 0;
    createShapes(*rt_.body, def, placement);
    rt_.resizing = false;
    if (!rt_.resizeFits || rt_.resized != rt_.fixtures.size()) return false;
    rt_.builtScale = transform().lossyScale();
    rt_.placement = placement;
    rt_.body->SetTransform(rt_.body->GetPosition(), rt_.body->GetAngle());
    return true;
}

void Collider2D::release() {
    if (!rt_.world) return;
    PhysicsWorld* world = rt_.world;
    Rigidbody2D* rb = rt_.rigidbody;
    if (rt_.ownsBody)
        world->world().DestroyBody(rt_.body);
    else
        for (b2Fixture* f : rt_.fixtures) rt_.body->DestroyFixture(f);
    world->removeCollider(this);
    PhysicsWorld* knownTo = rt_.knownTo;
    rt_ = {};
    rt_.knownTo = knownTo;
    if (rb) {
        rb->detachCollider(this);
        rb->applyMass();
    }
}

ShapePlacement Collider2D::placementOn(const Rigidbody2D* rb) const {
    ShapePlacement placement;
    const Transform& t = transform();
    placement.scale = t.lossyScale().xy();
    if (!rb || &rb->gameObject() == &gameObject()) return placement;
    // A collider on a child object sits on its parent's body at its pose relative to that body.
    const Transform& bt = rb->transform();
    float bodyRadians = bt.rotation() * mathf::kDegToRad;
    Vec2 d = t.position().xy() - bt.position().xy();
    float c = std::cos(-bodyRadians);
    float s = std::sin(-bodyRadians);
    placement.translation = {c * d.x - s * d.y, s * d.x + c * d.y};
    placement.rotationRadians = (t.rotation() - bt.rotation()) * mathf::kDegToRad;
    return placement;
}

void Collider2D::syncFromTransform() {
    if (!rt_.world) return;
    const Transform& t = transform();
    // The body it sits on is its own object's or an ancestor's, so its stamp covers that too.
    const std::uint64_t stamp = t.poseStamp();
    if (stamp == rt_.syncedStamp) return;
    if (t.lossyScale() != rt_.builtScale && !resizeInPlace()) return rebuild();
    if (rt_.rigidbody && &rt_.rigidbody->gameObject() != &gameObject() &&
        !samePlacement(placementOn(rt_.rigidbody), rt_.placement))
        return rebuild();
    rt_.syncedStamp = stamp;
    if (!rt_.ownsBody) return;
    Vec3 p = t.position();
    float degrees = t.rotation();
    if (p == rt_.syncedPosition && degrees == rt_.syncedRotation) return;
    if (!finite(p.xy()) || !std::isfinite(degrees)) return;
    rt_.body->SetTransform(toB2(p.xy()), degrees * mathf::kDegToRad);
    rt_.syncedPosition = p;
    rt_.syncedRotation = degrees;
}

}  // namespace qv
