#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <vector>

namespace qv {

class GameObject;
class Collider2D;
class Rigidbody2D;

/// The phases a contact message is sent for; a component says which ones it handles.
enum class ContactPhase : std::uint8_t {
    CollisionEnter = 1 << 0,
    CollisionStay = 1 << 1,
    CollisionExit = 1 << 2,
    TriggerEnter = 1 << 3,
    TriggerStay = 1 << 4,
    TriggerExit = 1 << 5,
};
constexpr std::uint8_t operator|(ContactPhase a, ContactPhase b) {
    return static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b);
}
constexpr std::uint8_t operator|(std::uint8_t a, ContactPhase b) { return a | static_cast<std::uint8_t>(b); }

struct ContactPoint2D {
    Vec2 point;   // world units
    Vec2 normal;  // from the other collider towards this one
};

/// What a receiver learns about a contact, always from its own side: `gameObject` is the
/// other object, `collider` the other collider, `otherCollider` the receiver's own.
struct Collision2D {
    Handle<GameObject> gameObject;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the other body, may be null
    Vec2 relativeVelocity;             // metres per second
    std::vector<ContactPoint2D> contacts;
};

}  // namespace qv
