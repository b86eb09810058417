#include "world/cameraFollow.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"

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
    place.endStep(transform());
}

void cameraFollow::lateUpdate() { place.draw(transform()); }

void cameraFollow::SetState(States NextState) { setStatePlain(State, NextState); }

void cameraFollow::Move() {
    if (!target) target = qv::findWithTag("Player");
    if (!target) return;
    qv::Vec3 current = transform().position();
    qv::Vec3 goal = target->transform().position() + offset;
    if (lockX) goal.x = current.x;
    if (lockY) goal.y = current.y;
    if (lockZ) goal.z = current.z;
    qv::Vec3 next = qv::mathf::lerp(current, goal, speed * qv::Time::deltaTime());
    transform().setPosition(next);
    if (qv::Vec3::distance(goal, next) < 0.1f) State = States::IDLE;
}
