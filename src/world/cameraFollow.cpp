/*
 * Eases the camera towards its target on physics steps, then limits how far the target may drift
 * from the view's centre. The state's method and keepInView() both run between place.beginStep()
 * and place.endStep(), and lateUpdate() draws from the same place. The rest height and margin set
 * through keepInFlight() steer both stages; a zero margin turns the limit off.
 */
#include "world/cameraFollow.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"

#include <algorithm>

void cameraFollow::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "target", target);
    qv::field(v, "offset", offset);
    qv::field(v, "speed", speed);
    qv::field(v, "lockX", lockX);
    qv::field(v, "lockY", lockY);
    qv::field(v, "lockZ", lockZ);
}

void cameraFollow::awake() {
    singletonAwake();
    fms.add(States::IDLE, &cameraFollow::Idle);
    fms.add(States::MOVE, &cameraFollow::Move);
}

void cameraFollow::fixedUpdate() {
    place.beginStep(transform());
    fms.run(*this, State);
    keepInView();
    place.endStep(transform());
}

void cameraFollow::lateUpdate() { place.draw(transform()); }

void cameraFollow::SetState(States NextState) { setStatePlain(State, NextState); }

void cameraFollow::keepInFlight(float restHeight, float margin) {
    camera_ = gameObject().getComponent<qv::Camera>();
    restHeight_ = restHeight;
    flightMargin_ = margin;
}

// The lowest height, not under the rest height, that keeps the target a margin below the top edge.
// With rest 1.15, size 3.9 and margin 1.5, a target at 5 gives 2.6 and one at 0.5 gives 1.15. The
// caller must have checked camera_.
float cameraFollow::restingHeight(const qv::Vec3& targetAt) const {
    return std::max(restHeight_, targetAt.y - (camera_->orthographicSize - flightMargin_));
}

void cameraFollow::keepInView() {
    if (!(flightMargin_ > 0.f) || !camera_ || !target) return;
    const float halfHeight = camera_->orthographicSize - flightMargin_;
    const float halfWidth = camera_->orthographicSize * camera_->aspect() - flightMargin_;
    // std::clamp needs its lower bound not above its upper, which a negative half extent would
    // break.
    if (!(halfHeight > 0.f) || !(halfWidth > 0.f)) return;
    const qv::Vec3 t = target->transform().position();
    qv::Vec3 at = transform().position();
    const qv::Vec3 before = at;
    at.x = std::clamp(at.x, t.x - halfWidth, t.x + halfWidth);
    // Never below the rest height: a jelly falling into a pit is not chased down.
    at.y = std::max(restHeight_, std::clamp(at.y, t.y - halfHeight, t.y + halfHeight));
    if (at != before) transform().setPosition(at);
}

void cameraFollow::Move() {
    if (!target) target = qv::findWithTag("Player");
    if (!target) return;
    qv::Vec3 current = transform().position();
    const qv::Vec3 targetAt = target->transform().position();
    qv::Vec3 goal = targetAt + offset;
    if (lockX) goal.x = current.x;
    // With a margin set, a locked height still has a goal, so the camera comes back down after
    // keepInView() has lifted it.
    if (lockY) goal.y = flightMargin_ > 0.f && camera_ ? restingHeight(targetAt) : current.y;
    if (lockZ) goal.z = current.z;
    qv::Vec3 next = qv::mathf::lerp(current, goal, speed * qv::Time::deltaTime());
    transform().setPosition(next);
    if (qv::Vec3::distance(goal, next) < 0.1f) State = States::IDLE;
}
