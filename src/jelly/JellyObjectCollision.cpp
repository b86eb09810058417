/*
 * Keeps one on-ground flag for the jelly from its collision callbacks, optionally logging each
 * contact first. Enter and stay raise the flag and exit lowers it, with isGround deciding which
 * contacts count.
 */
#include "jelly/JellyObjectCollision.h"

#include "jelly/ContactLog.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

void JellyObjectCollision::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "printCollisions", printCollisions);
    qv::field(v, "isOnGround", isOnGround);
    qv::field(v, "GroundTags", GroundTags);
}

// An object that is already gone, or an empty GroundTags, gives false.
bool JellyObjectCollision::isGround(const qv::Collision2D& collision) const {
    const qv::GameObject* other = collision.gameObject.get();
    return other && std::find(GroundTags.begin(), GroundTags.end(), other->tag()) != GroundTags.end();
}

void JellyObjectCollision::onCollisionEnter2D(const qv::Collision2D& collision) {
    if (printCollisions) logContact(qv::ContactPhase::CollisionEnter, collision);
    if (isGround(collision)) isOnGround = true;
}

void JellyObjectCollision::onCollisionStay2D(const qv::Collision2D& collision) {
    if (printCollisions) logContact(qv::ContactPhase::CollisionStay, collision);
    if (isGround(collision)) isOnGround = true;
}

void JellyObjectCollision::onCollisionExit2D(const qv::Collision2D& collision) {
    if (printCollisions) logContact(qv::ContactPhase::CollisionExit, collision);
    // No contacts are counted: one exit clears the flag, and a later stay from another touching
    // point raises it again.
    if (isGround(collision)) isOnGround = false;
}
