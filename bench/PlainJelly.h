// A jelly built straight in Box2D, the yardstick the engine's jellies are measured against:
// a sensor centre and a ring of fixed-rotation points, each held by springs to the centre and
// to its neighbour, as the game's default template builds them.
#pragma once

#include <box2d/box2d.h>

#include <cmath>

namespace plain {

inline constexpr int kPoints = 12;

inline b2Body* body(b2World& world, b2Vec2 at, float radius, bool fixedRotation, bool sensor, int16 group) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.fixedRotation = fixedRotation;
    def.angularDamping = 0.05f;  // the engine's default angular drag
    b2Body* b = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 0.f;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    fd.filter.groupIndex = group;
    b->CreateFixture(&fd);
    // 1 kg, with the inertia of a uniform disc of that radius (what the engine gives a body).
    b2MassData md;
    md.mass = 1.f;
    md.center.SetZero();
    md.I = 0.5f * radius * radius;
    b->SetMassData(&md);
    return b;
}

inline void spring(b2World& world, b2Body* a, b2Body* b, b2Vec2 anchorOnB) {
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.SetZero();
    def.localAnchorB = anchorOnB;
    def.length = b2_linearSlop;
    def.minLength = 0.f;
    def.maxLength = 1e6f;
    b2LinearStiffness(def.stiffness, def.damping, 2.f, 0.f, a, b);
    world.CreateJoint(&def);
}

/// A ground box of that width whose top is at topY, centred on centreX.
inline void ground(b2World& world, float centreX, float topY, float width) {
    b2BodyDef def;
    def.position.Set(centreX, topY - 0.5f);
    b2Body* g = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(width / 2.f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.4f;  // the engine's default surface
    g->CreateFixture(&fixture);
}

/// One jelly; jellies of different indices never touch through their own points.
inline void jelly(b2World& world, b2Vec2 centre, int index) {
    // A negative group keeps a jelly's points from touching each other, as the ignore list does.
    const auto group = static_cast<int16>(-(index % 30000) - 1);
    b2Body* middle = body(world, centre, 0.5f, false, true, group);
    b2Body* first = nullptr;
    b2Body* previous = nullptr;
    b2Vec2 previousAt(0.f, 0.f), firstAt(0.f, 0.f);
    for (int k = 0; k < kPoints; ++k) {
        const float theta = 360.f / kPoints * static_cast<float>(k - 1) * b2_pi / 180.f;
        const b2Vec2 local(0.25f * std::sin(theta), 0.25f * std::cos(theta));
        b2Body* point = body(world, centre + local, 0.25f, true, false, group);
        spring(world, point, middle, local);
        if (previous) spring(world, point, previous, local - previousAt);
        if (!first) {
            first = point;
            firstAt = local;
        }
        previous = point;
        previousAt = local;
    }
    spring(world, first, previous, firstAt - previousAt);
}

}  // namespace plain
