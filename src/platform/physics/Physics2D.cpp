/*
 * Forwards each call to the physics world that Engine::find gives at that moment, so no pointer is
 * kept here that could outlive the world.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Log.h"

namespace qv::Physics2D {
namespace {

PhysicsWorld* world(const char* what) {
    PhysicsWorld* w = Engine::find<PhysicsWorld>();
    if (!w) Log::error(std::string("[physics] ") + what + " without a physics world");
    return w;
}

}  // namespace

void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (PhysicsWorld* w = world("ignoreCollision")) w->ignoreCollision(a, b, ignore);
}

void ignoreCollisions(const std::vector<Collider2D*>& group) {
    if (PhysicsWorld* w = world("ignoreCollisions")) w->ignoreCollisions(group);
}

std::vector<Collider2D*> overlapPoint(Vec2 point) {
    // The world's query syncs transforms first, so a collider that code has just moved is tested
    // at its new place, before the next step.
    PhysicsWorld* w = world("overlapPoint");
    return w ? w->overlapPoint(point) : std::vector<Collider2D*>{};
}

Collider2D* overlapPointFirst(Vec2 point) {
    PhysicsWorld* w = world("overlapPoint");
    return w ? w->overlapPointFirst(point) : nullptr;
}

}  // namespace qv::Physics2D
