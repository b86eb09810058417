#include "autoplay/PullPredictor.h"

#include <array>
#include <cmath>

namespace {
// The rim is probed at the centre and in eight directions around it.
const std::array<qv::Vec2, 8> kAround = {qv::Vec2{1.f, 0.f}, {0.7071f, 0.7071f}, {0.f, 1.f}, {-0.7071f, 0.7071f},
                                         {-1.f, 0.f}, {-0.7071f, -0.7071f}, {0.f, -1.f}, {0.7071f, -0.7071f}};
// A wall's face or a ceiling is met at most this often before the flight is given up as a tangle.
constexpr int kMaxDeflections = 3;
}  // namespace

qv::Vec2 PullPredictor::launchVelocity(qv::Vec2 pull) const {
    const qv::Vec2 clamped = qv::Vec2::clampMagnitude(pull, body_.maxPull);
    return clamped * (-body_.forceMultiplier * body_.step / body_.mass);
}

PullPredictor::Flight PullPredictor::fly(qv::Vec2 start, qv::Vec2 pull, const SeenWorld& seen, float maxSeconds) const {
    Flight f;
    qv::Vec2 v = launchVelocity(pull);
    qv::Vec2 p = start;
    const float h = body_.step;
    const qv::Rect area = seen.area();
    const int steps = static_cast<int>(std::lround(maxSeconds / h));
    int deflections = 0;
    bool inStar = false;
    for (int s = 1; s <= steps; ++s) {
        // Box2D's order: velocity from gravity and drag first, then the position.
        v = (v + body_.gravity * h) * (1.f / (1.f + h * body_.drag));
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
        for (qv::Vec2 dir : kAround) {
            const std::uint8_t here = seen.at(next + dir * body_.radius) & SeenWorld::kTouchable;
            if (!here) continue;
            touched |= here;
            if (dir.y < -0.5f) below = below + dir;
            else side = side + dir;
        }
        const std::uint8_t centre = seen.at(next);
        touched |= centre & SeenWorld::kTouchable;
        const bool star = (centre & SeenWorld::kStar) != 0;
        if (star && !inStar) ++f.stars;
        inStar = star;
        if (!touched) {
            p = next;
            continue;
        }
        f.at = next;
        f.velocity = v;
        f.fromAbove = below.sqrMagnitude() > 0.f;
        if (touched & SeenWorld::kHazard) f.end = End::Hazard;
        else if (touched & SeenWorld::kPortal) f.end = End::Portal;
        else if (touched & SeenWorld::kSticky) f.end = End::Sticky;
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
