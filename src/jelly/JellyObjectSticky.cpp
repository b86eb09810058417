#include "jelly/JellyObjectSticky.h"

#include "audio/Vibration.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace {
// A launch starts beside the wall it leaves; this long it cannot stick again.
constexpr float kRestickDelaySeconds = 0.25f;
}  // namespace

void JellyObjectSticky::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "stickToTags", stickToTags);
    qv::field(v, "stuckToObj", stuckToObj);
    qv::field(v, "unStickSwitch", unStickSwitch);
}

void JellyObjectSticky::start() { RB2D = gameObject().getComponent<qv::Rigidbody2D>(); }

void JellyObjectSticky::update() {
    if (!unStickSwitch) return;
    unStick();
    unStickSwitch = false;
}

void JellyObjectSticky::isStuck(bool value) {
    if (!enabled() || value == _isStuck) return;
    // Written before unStick is called: unStick calls back here with false, and the equality check
    // above then ends the recursion.
    _isStuck = value;
    if (value) {
        qv::Log::info("a collision must occur to stick first");
    } else {
        unStick();
    }
}

void JellyObjectSticky::unStick() {
    unStickTm = qv::Time::time();
    isStuck(false);
    stuckToObj = nullptr;
    if (!RB2D) RB2D = gameObject().getComponent<qv::Rigidbody2D>();
    if (RB2D) RB2D->setConstraints(qv::RigidbodyConstraints2D::None);
}

void JellyObjectSticky::onCollisionEnter2D(const qv::Collision2D& collision) {
    qv::GameObject* other = collision.gameObject.get();
    if (!other || !enabled() || qv::Time::time() - unStickTm <= kRestickDelaySeconds) return;
    if (std::find(stickToTags.begin(), stickToTags.end(), other->tag()) == stickToTags.end()) return;
    const bool wasStuck = _isStuck;
    isStuck(true);
    stuckToObj = other;
    if (!wasStuck) Vibration::pulse(Vibration::stickMilliseconds);
    if (!RB2D) return;
    if (!wasStuck) holdOffSurface(collision);
    RB2D->setConstraints(qv::RigidbodyConstraints2D::FreezePosition);
}

// The centre is told of the touch only after the step, and a soft ring lets it fly on into its
// own front points meanwhile (a fifth of a metre at full speed): frozen there, the jelly would
// hang flattened against the wall for good. It is held one body radius off the surface it
// touched instead, so the points' own momentum squashes the ring and the springs round it again.
void JellyObjectSticky::holdOffSurface(const qv::Collision2D& collision) {
    auto* body = gameObject().getComponent<qv::CircleCollider2D>();
    if (collision.contacts.empty() || !body) return;
    const qv::ContactPoint2D& touch = collision.contacts.front();
    const float radius = body->radius() * transform().lossyScale().x;
    const qv::Vec2 centre = RB2D->position();
    const float off = qv::Vec2::dot(centre - touch.point, touch.normal);
    if (off < radius) RB2D->setPosition(centre + touch.normal * (radius - off));
}
