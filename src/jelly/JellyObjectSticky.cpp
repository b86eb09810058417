#include "jelly/JellyObjectSticky.h"

#include "audio/Vibration.h"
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
    if (RB2D) RB2D->setConstraints(qv::RigidbodyConstraints2D::FreezePosition);
    if (!wasStuck) Vibration::pulse(Vibration::stickMilliseconds);
}
