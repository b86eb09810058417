#include "jelly/JellyPressure.h"

#include "jelly/JellyObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

#include <cmath>

using qv::Vec2;

namespace {

// Shoelace area of a ring; the points run clockwise, so it is counted that way round.
template <class PointAt>
float clockwiseArea(size_t n, PointAt at) {
    float a = 0.f;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 p = at(j), q = at(i);
        a += q.x * p.y - p.x * q.y;
    }
    return a * 0.5f;
}

}  // namespace

void JellyPressure::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "pressure", pressure);
    qv::field(v, "slack", slack);
}

void JellyPressure::start() { jelly = gameObject().getComponent<JellyObject>(); }

// Asked of the engine each time rather than kept: the world may go before its objects do.
void JellyPressure::onEnable() {
    if (auto* world = qv::Engine::find<qv::PhysicsWorld>()) world->addStepForce(this);
}

void JellyPressure::onDisable() {
    if (auto* world = qv::Engine::find<qv::PhysicsWorld>()) world->removeStepForce(this);
}

void JellyPressure::onDestroy() { onDisable(); }

void JellyPressure::measureRest() {
    bodies.clear();
    builtFirstPoint = nullptr;
    restArea = 0.f;
    const auto& points = jelly->points();
    if (jelly->shapeType != JellyObject::ShapeTypes::Circle || points.size() < 3) return;
    for (const auto& p : points) {
        auto* body = p ? p->getComponent<qv::Rigidbody2D>() : nullptr;
        if (!body) return;
        bodies.push_back(body);
    }
    builtFirstPoint = points.front().get();
    const qv::Vec3 scale = transform().lossyScale();
    const auto& rest = jelly->restPointPositions();
    restArea = clockwiseArea(rest.size(), [&](size_t i) { return Vec2{rest[i].x * scale.x, rest[i].y * scale.y}; });
}

void JellyPressure::push(float) {
    if (!jelly || pressure <= 0.f) return;
    const auto& points = jelly->points();
    if (points.empty() || points.front().get() != builtFirstPoint) measureRest();
    if (restArea <= 0.f || bodies.size() != points.size()) return;
    // A ring at rest sleeps; pushing it would wake it every step.
    bool awake = false;
    for (qv::Rigidbody2D* b : bodies) awake = awake || b->isAwake();
    if (!awake) return;

    const size_t n = bodies.size();
    const float area = clockwiseArea(n, [&](size_t i) { return bodies[i]->position(); });
    const float loss = 1.f - area / restArea - slack;
    if (!(loss > 0.f)) return;
    const float perMetre = pressure * std::fmin(loss, 1.f);
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        // On a clockwise ring the outside of edge j → i is to its left; the normal keeps the
        // edge's length, so each end takes half of the edge's push.
        const Vec2 a = bodies[j]->position(), b = bodies[i]->position();
        const Vec2 outward{-(b.y - a.y), b.x - a.x};
        const Vec2 push = outward * (0.5f * perMetre);
        bodies[j]->addForce(push);
        bodies[i]->addForce(push);
    }
}
