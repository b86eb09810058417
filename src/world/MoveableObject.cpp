/*
 * Moves one child along a path marked by the children tagged wayPoint, with a pause at each point
 * reached. setUp collects the part and the path; start runs it, and update runs it again on
 * request. Each physics step then runs the handler for MoveState: move steps towards the waypoint
 * at WPIndex, and on arrival nextWP picks the next index and the state turns to WAIT, until wait
 * turns it back to MOVE. A collision with the player can set STOP, whether it arrives directly or
 * through the forwarders added to ground colliders.
 */
#include "world/MoveableObject.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Time.h"

#include <string>

namespace {
constexpr std::uint8_t kCollisionPhases =
    qv::ContactPhase::CollisionEnter | qv::ContactPhase::CollisionStay | qv::ContactPhase::CollisionExit;
// Closer than this in x and y, the part has arrived.
constexpr float kArrival = 0.01f;
}  // namespace

void MoveableObject::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "Speed", Speed);
    qv::field(v, "waitTime", waitTime);
    qv::field(v, "MoveState", MoveState, {"MOVE", "WAIT", "STOP"});
    qv::field(v, "moveableObject", moveableObject);
    qv::field(v, "WPIndex", WPIndex);
    qv::field(v, "WPdir", WPdir);
    qv::field(v, "stopMovementOnCollision", stopMovementOnCollision);
    qv::field(v, "spinObject", spinObject);
    qv::field(v, "spinSpeed", spinSpeed);
    qv::field(v, "loopStyle", loopStyle, {"PingPong", "Cycle"});
    qv::field(v, "moveStyle", moveStyle, {"Smooth", "Linear"});
    qv::field(v, "UpdateSettings", UpdateSettings);
}

void MoveableObject::start() { setUp(); }

void MoveableObject::update() {
    if (!UpdateSettings) return;
    setUp();
    UpdateSettings = false;
}

void MoveableObject::fixedUpdate() {
    // A carried body stands still unless this step's move says otherwise.
    if (qv::Rigidbody2D* body = carrier()) body->setVelocity({});
    // This runs after the velocity is cleared, because move may set a new one through placePart;
    // the other order would cancel the step.
    StateMethod.run(*this, MoveState);
    if (!spinObject) return;
    // Per step, in every state: a stopped part keeps turning.
    zRotation += spinSpeed;
    if (qv::GameObject* part = moveableObject.get()) part->transform().setRotation(zRotation);
}

// Can run again at any time: the list is rebuilt from nothing, while WPIndex and WPdir keep their
// values, so the part carries on from the same index.
void MoveableObject::setUp() {
    wayPoints.clear();
    for (qv::Transform* child : transform().children()) {
        if (child->gameObject().compareTag("wayPoint")) {
            wayPoints.emplace_back(&child->gameObject());
        } else {
            // With several untagged children the last one becomes the part; with none, the field
            // keeps the object it already had.
            moveableObject = &child->gameObject();
        }
    }
    Line = gameObject().getComponent<qv::LineRenderer>();
    drawPath();
    if (!tableFilled_) {
        StateMethod.add(MoveStates::MOVE, &MoveableObject::move);
        StateMethod.add(MoveStates::WAIT, &MoveableObject::wait);
        StateMethod.add(MoveStates::STOP, &MoveableObject::stop);
        tableFilled_ = true;
    }
    if (stopMovementOnCollision) setUpCollisionSys();
}

void MoveableObject::drawPath() {
    // A root without a line draws no path; the part moves all the same.
    if (!Line) return;
    std::vector<qv::Vec3> points;
    for (const auto& wp : wayPoints)
        if (wp) points.push_back(wp->transform().position());
    // Repeating the first point closes the loop: A, B, C is drawn as A, B, C, A.
    if (loopStyle == LoopStyles::Cycle && !points.empty()) points.push_back(points.front());
    Line->setPositions(std::move(points));
}

void MoveableObject::setUpCollisionSys() {
    std::vector<qv::Collider2D*> colliders = gameObject().getComponentsInChildren<qv::Collider2D>();
    qv::Log::info(std::to_string(colliders.size()));
    for (qv::Collider2D* c : colliders) {
        qv::GameObject& o = c->gameObject();
        // The check for an existing forwarder keeps a second setup from adding another, which
        // would pass each contact on twice.
        if (o.compareTag("Ground") && !o.getComponent<thisPropagateCollisions>()) o.addComponent<thisPropagateCollisions>();
    }
}

void MoveableObject::SetState(MoveStates NextState) {
    // wait measures from this moment; with an older stamp the pause could end at once.
    if (NextState == MoveStates::WAIT) startWaitTime = qv::Time::time();
    MoveState = NextState;
}

qv::Transform* MoveableObject::currentWayPoint() {
    const int n = static_cast<int>(wayPoints.size());
    // An empty path, a ping-pong of one waypoint, or an index left past a shortened path
    // would read past the list: the part stays where it is.
    const bool followable = n > 0 && (loopStyle == LoopStyles::Cycle || n >= 2) && WPIndex >= 0 && WPIndex < n;
    qv::GameObject* found = followable ? wayPoints[WPIndex].get() : nullptr;
    qv::Transform* wp = found ? &found->transform() : nullptr;
    if (!wp && !stuckLogged_)
        qv::Log::info("[world] " + gameObject().name() + ": no waypoint " + std::to_string(WPIndex) + " of " +
                      std::to_string(n) + " to move to; the part stays where it is");
    // Once set, this stays set, so a stuck part logs one line instead of one each step.
    stuckLogged_ = stuckLogged_ || !wp;
    return wp;
}

void MoveableObject::move() {
    qv::GameObject* part = moveableObject.get();
    qv::Transform* wp = part ? currentWayPoint() : nullptr;
    if (!wp) return;
    const qv::Vec3 at = wp->position();
    const qv::Vec3 target{at.x, at.y, 1.f};
    qv::Vec3 p = part->transform().position();
    // Speed means different things by style. With Speed 2 and a step of 0.02 s, d is 0.04: Smooth
    // covers 4% of the remaining gap, so it slows down as it nears, while Linear covers 0.04 world
    // units.
    const float d = qv::Time::deltaTime() * Speed;
    if (moveStyle == MoveStyles::Smooth) {
        p = qv::mathf::lerp(p, target, d);
    } else {
        qv::Vec3 gap = target - p;
        float length = gap.magnitude();
        // A gap shorter than the step ends on the target instead of overshooting. The zero test
        // prevents a division by zero when a negative Speed makes d negative.
        p = length <= d || length == 0.f ? target : p + gap * (d / length);
    }
    // Tested on the planned place, not the present one, and without z, since the target's z is
    // fixed at 1. Smooth alone would only creep closer, so the last bit is snapped.
    const bool arrived = qv::Vec2::distance(p.xy(), at.xy()) < kArrival;
    if (arrived) p = target;
    placePart(*part, p);
    if (!arrived) return;
    nextWP();
    startWaitTime = qv::Time::time();
    MoveState = MoveStates::WAIT;
}

// Null unless the part has a live kinematic body; placePart then sets the transform directly.
qv::Rigidbody2D* MoveableObject::carrier() const {
    qv::GameObject* part = moveableObject.get();
    qv::Rigidbody2D* body = part ? part->getComponent<qv::Rigidbody2D>() : nullptr;
    return body && body->isKinematic() && body->hasBody() ? body : nullptr;
}

void MoveableObject::placePart(qv::GameObject& part, qv::Vec3 p) {
    // A kinematic part is driven there by velocity over this step, so what stands on it is
    // carried along; a teleported one would slide out from under it.
    qv::Rigidbody2D* body = carrier();
    const float dt = qv::Time::deltaTime();
    if (body && dt > 0.f) {
        // A gap of 0.04 units over 0.02 s gives 2 units per second. Only x and y are driven this
        // way.
        body->setVelocity((p.xy() - body->position()) / dt);
    } else {
        part.transform().setPosition(p);
    }
}

void MoveableObject::wait() {
    if (qv::Time::time() >= startWaitTime + waitTime) MoveState = MoveStates::MOVE;
}

// Ping-pong turns round at the ends without visiting them twice: with three waypoints the index
// runs 0, 1, 2, 1, 0, 1. A single ping-pong waypoint would give index −1 here, but currentWayPoint
// refuses such a path before move gets this far.
void MoveableObject::nextWP() {
    const int n = static_cast<int>(wayPoints.size());
    if (n == 0) return;
    if (loopStyle == LoopStyles::Cycle) {
        WPIndex = (WPIndex + 1) % n;
        return;
    }
    if (WPIndex + WPdir < 0) {
        WPIndex = WPIndex + 1;
        WPdir = 1;
    } else if (WPIndex + WPdir < n) {
        WPIndex = WPIndex + WPdir;
    } else {
        WPdir = -1;
        WPIndex = WPIndex - 1;
    }
}

std::uint8_t MoveableObject::handledContacts() const { return kCollisionPhases; }

void MoveableObject::onCollisionEnter2D(const qv::Collision2D& collision) {
    qv::GameObject* other = collision.gameObject.get();
    if (stopMovementOnCollision && other && other->compareTag("Player")) MoveState = MoveStates::STOP;
}

std::uint8_t MoveableObject::thisPropagateCollisions::handledContacts() const { return kCollisionPhases; }

void MoveableObject::thisPropagateCollisions::onCollisionEnter2D(const qv::Collision2D& collision) {
    forward(qv::ContactPhase::CollisionEnter, collision);
}

void MoveableObject::thisPropagateCollisions::onCollisionStay2D(const qv::Collision2D& collision) {
    forward(qv::ContactPhase::CollisionStay, collision);
}

void MoveableObject::thisPropagateCollisions::onCollisionExit2D(const qv::Collision2D& collision) {
    forward(qv::ContactPhase::CollisionExit, collision);
}

// Goes up one level only, to the direct parent, with the collision unchanged, so the receiver
// still sees the object that was hit.
void MoveableObject::thisPropagateCollisions::forward(qv::ContactPhase phase, const qv::Collision2D& collision) {
    if (qv::Transform* parent = transform().parent()) parent->gameObject().sendContactMessage(phase, collision);
}
