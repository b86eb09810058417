/*
 * One transform serves two places: the stepped one that easing works from and the drawn one shown
 * between steps. fixedUpdate puts the stepped place back before running the current state, and
 * lateUpdate then overwrites it with a blend. A transform that matches neither was moved by other
 * code and becomes the new starting point.
 */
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
    // Steps ease from the stepped place, never from a drawn one; a move made by code stands.
    if (drawnShown && transform().position() == drawn) transform().setPosition(lastStep);
    drawnShown = false;
    // Read after the restore above and before the state moves the camera, so that the blend starts
    // at the previous step's end.
    previousStep = transform().position();
    fms.run(*this, State);
    lastStep = transform().position();
}

void cameraFollow::lateUpdate() {
    const qv::Vec3 now = transform().position();
    if (now != lastStep && !(drawnShown && now == drawn)) {
        // Moved by code since the last step: shown where it was put, with nothing to blend.
        previousStep = lastStep = now;
        drawnShown = false;
        return;
    }
    // With steps at x 2 and 4 and a fraction of 0.25, the camera is drawn at 2.5.
    drawn = qv::mathf::lerp(previousStep, lastStep, qv::Time::fixedStepFraction());
    transform().setPosition(drawn);
    drawnShown = true;
}

void cameraFollow::SetState(States NextState) { setStatePlain(State, NextState); }

void cameraFollow::Move() {
    if (!target) target = qv::findWithTag("Player");
    if (!target) return;
    qv::Vec3 current = transform().position();
    qv::Vec3 goal = target->transform().position() + offset;
    // A locked axis takes the camera's own coordinate, so it neither moves nor counts in the
    // closeness test below.
    if (lockX) goal.x = current.x;
    if (lockY) goal.y = current.y;
    if (lockZ) goal.z = current.z;
    // At speed 5 and a step of 0.02 seconds a tenth of the gap closes: 10 units become 9.
    qv::Vec3 next = qv::mathf::lerp(current, goal, speed * qv::Time::deltaTime());
    transform().setPosition(next);
    if (qv::Vec3::distance(goal, next) < 0.1f) State = States::IDLE;
}
