#include "autoplay/PullPredictor.h"

#include "autoplay/MovingHazards.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The rim is probed at the centre and in eight directions around it.
const std::array<qv::Vec2, 8> kAround = {qv::Vec2{1.f, 0.f}, {0.7071f, 0.7071f}, {0.f, 1.f}, {-0.7071f, 0.7071f},
                                         {-1.f, 0.f}, {-0.7071f, -0.7071f}, {0.f, -1.f}, {0.7071f, -0.7071f}};
// A wall's face or a ceiling is met at most this often before the flight is given up as a tangle.
constexpr int kMaxDeflections = 3;
constexpr float kLeavingSlack = 0.25f;
// Physics steps a launch has to lift the jelly's underside off what it stood on.
constexpr int kLiftOffSteps = 6;
constexpr std::size_t kRight = 0, kLeft = 4;
// Frames come at 60 a second, physics steps at the fixed step: a flight's step s is due this
// many frames after the release.
constexpr float kFramesPerSecond = 60.f;
// A moving hazard is given this much room past the rim (world units): the soft rim bulges as
// it flies, and where the hazard will be is told to a frame or so.
constexpr float kMoverBerth = 0.2f;
}  // namespace

PullPredictor::Body PullPredictor::bodyOf(const qv::GameObject& jelly) {
    PullPredictor::Body body;
    const auto* centre = jelly.getComponent<qv::Rigidbody2D>();
    const auto* puller = jelly.getComponent<JellyObjectPuller>();
    const auto* soft = jelly.getComponent<JellyObject>();
    const qv::Vec2 middle = jelly.transform().position().xy();
    body.mass = centre ? centre->mass() : 1.f;
    float rim = 0.5f * jelly.transform().lossyScale().x;
    if (soft)
        for (const auto& point : soft->points()) {
            const qv::GameObject* p = point.get();
            if (!p) continue;
            if (const auto* rb = p->getComponent<qv::Rigidbody2D>()) body.mass += rb->mass();
            const auto* circle = p->getComponent<qv::CircleCollider2D>();
            const float own = circle ? circle->radius() * p->transform().lossyScale().x : 0.f;
            rim = std::max(rim, qv::Vec2::distance(p->transform().position().xy(), middle) + own);
        }
    body.radius = rim;
    if (puller) {
        body.forceMultiplier = puller->forceMultiplier;
        body.maxPull = puller->maxPullDistance;
    }
    if (const qv::PhysicsWorld* world = qv::Engine::find<qv::PhysicsWorld>())
        body.gravity = world->gravity() * (centre ? centre->gravityScale() : 1.f);
    body.drag = centre ? centre->drag() : 0.f;
    body.step = qv::Time::fixedDeltaTime();
    return body;
}

qv::Vec2 PullPredictor::launchVelocity(qv::Vec2 pull) const {
    const qv::Vec2 clamped = qv::Vec2::clampMagnitude(pull, body_.maxPull);
    return clamped * (-body_.forceMultiplier * body_.step / body_.mass);
}

PullPredictor::Free PullPredictor::after(qv::Vec2 start, qv::Vec2 pull, float seconds, const SeenWorld& seen) const {
    Free f{start, launchVelocity(pull)};
    const float h = body_.step;
    const int steps = static_cast<int>(std::lround(seconds / h));
    for (int s = 1; s <= steps; ++s) {
        const qv::Vec2 v = (f.velocity + body_.gravity * h) * (1.f / (1.f + h * body_.drag));
        const qv::Vec2 next = f.at + v * h;
        // The rim leaves what it stood on in the first steps; only what it meets ahead counts.
        const qv::Vec2 ahead = v.normalized();
        if (!seen.covers(next) || (seen.at(next + ahead * body_.radius) & SeenWorld::kTouchable)) {
            f.clear = false;
            return f;
        }
        f.at = next;
        f.velocity = v;
    }
    return f;
}

PullPredictor::Flight PullPredictor::fly(qv::Vec2 start, qv::Vec2 pull, const SeenWorld& seen, const MovingHazards* movers,
                                         float framesToRelease, float maxSeconds) const {
    Flight f;
    qv::Vec2 v = launchVelocity(pull);
    qv::Vec2 p = start;
    const float h = body_.step;
    const qv::Rect area = seen.area();
    const int steps = static_cast<int>(std::lround(maxSeconds / h));
    int deflections = 0;
    bool inStar = false;
    std::array<bool, kAround.size()> clear{};
    for (int s = 1; s <= steps; ++s) {
        // Box2D's order: velocity from gravity and drag first, then the position.
        v = (v + body_.gravity * h) * (1.f / (1.f + h * body_.drag));
        // A jelly that starts against a wall cannot push into it: its rim slides up or down
        // the face until it is clear of it (thrown up a wall, it rises straight along it).
        for (std::size_t d : {kRight, kLeft})
            if (!clear[d] && v.x * kAround[d].x > 0.f &&
                (seen.at(p + kAround[d] * (body_.radius + kLeavingSlack)) & SeenWorld::kTouchable))
                v.x = 0.f;
        const qv::Vec2 next = p + v * h;
        f.steps = s;
        // Above the screen is open sky; beside it or below it nothing is known.
        if (next.x - body_.radius < area.x || next.x + body_.radius > area.x + area.width ||
            next.y - body_.radius < area.y) {
            f.end = End::Unseen;
            f.at = next;
            f.velocity = v;
            return f;
        }
        std::uint8_t touched = 0;
        qv::Vec2 below{}, side{};
        for (std::size_t d = 0; d < kAround.size(); ++d) {
            const qv::Vec2 dir = kAround[d];
            const std::uint8_t cell = seen.at(next + dir * body_.radius);
            if (cell & SeenWorld::kMoving) f.crossesMoving = true;
            const std::uint8_t here = cell & SeenWorld::kTouchable;
            // What the jelly leaves from touches its rim until the rim is well clear of it (the
            // resting rim is squashed against it, so it is looked for a little further out).
            if (!clear[d] && !(seen.at(next + dir * (body_.radius + kLeavingSlack)) & SeenWorld::kTouchable))
                clear[d] = true;
            if (!here || !clear[d]) continue;
            touched |= here;
            if (dir.y < -0.5f) below = below + dir;
            else side = side + dir;
        }
        const std::uint8_t centre = seen.at(next);
        touched |= centre & SeenWorld::kTouchable;
        if (movers && movers->hits(next, body_.radius + kMoverBerth, framesToRelease + s * h * kFramesPerSecond))
            touched |= SeenWorld::kHazard;
        const bool star = (centre & SeenWorld::kStar) != 0;
        if (star && !inStar) ++f.stars;
        inStar = star;
        // A throw that never lifts its underside clear of the ground skims and rolls along it:
        // it has come down where it started.
        if (s == kLiftOffSteps && !clear[6]) {
            f.end = End::Ground;
            f.at = next;
            f.velocity = v;
            f.fromAbove = true;
            return f;
        }
        if (!touched) {
            p = next;
            continue;
        }
        f.at = next;
        f.velocity = v;
        f.fromAbove = below.sqrMagnitude() > 0.f;
        if (touched & SeenWorld::kHazard) f.end = End::Hazard;
        else if (touched & SeenWorld::kPortal) f.end = End::Portal;
        // A wall holds only a jelly that meets it afresh: one that never let go of what it
        // left from slides along it.
        else if ((touched & SeenWorld::kSticky) && std::all_of(clear.begin(), clear.end(), [](bool c) { return c; }))
            f.end = End::Sticky;
        else if (f.fromAbove) f.end = (touched & SeenWorld::kGround) ? End::Ground : End::Solid;
        else if (++deflections > kMaxDeflections) f.end = End::Solid;
        else {
            // A face or a ceiling: the jelly stops against it and drops along it.
            if (side.x * v.x > 0.f) v.x = 0.f;
            if (side.y > 0.f && v.y > 0.f) v.y = 0.f;
            continue;
        }
        return f;
    }
    f.end = End::Airborne;
    f.at = p;
    f.velocity = v;
    return f;
}
