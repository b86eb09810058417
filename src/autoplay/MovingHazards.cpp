#include "autoplay/MovingHazards.h"

#include "autoplay/NearestInBox.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace {
// Hazards are looked for this often (frames), and followed this far past the view's edges.
constexpr int kFramesBetweenSearches = 10;
constexpr float kViewSlack = 3.f;
// Moved by more than this (world units, degrees) since first seen: it moves.
constexpr float kMovedBy = 0.02f;
constexpr float kTurnedBy = 0.5f;
// How much of its past is kept (frames): a cycle longer than half of it is never learned.
constexpr std::size_t kHistory = 1200;
// A cycle is taken as known when the latest stretch of this many frames (or a quarter of the
// cycle, if longer) repeats the one a cycle before it, within these tolerances, and moves in
// it: a stretch spent waiting at one end repeats at any lag.
constexpr int kShortestPeriod = 20;
constexpr int kLeastRepeat = 60;
constexpr float kSamePlace = 0.08f;
constexpr float kSameTurn = 4.f;
constexpr float kRepeatMoves = 0.5f;
constexpr float kRepeatTurns = 30.f;
// The shape is probed on this grid this far around its origin.
constexpr float kProbeCell = 0.125f;
constexpr float kProbeReach = 3.f;

float turnBetween(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

qv::Vec2 turned(qv::Vec2 v, float degrees) {
    const float r = degrees * qv::mathf::kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool boxTouchesDisc(const qv::Rect& box, qv::Vec2 centre, float radius) {
    const qv::Vec2 nearest = nearestInBox(centre, {box.x, box.y}, {box.x + box.width, box.y + box.height});
    return qv::Vec2::distance(nearest, centre) <= radius;
}
}  // namespace

qv::Rect MovingHazards::travelOf(const std::deque<Pose>& poses) {
    float left = poses.front().at.x, right = left, bottom = poses.front().at.y, top = bottom;
    for (const Pose& p : poses) {
        left = std::min(left, p.at.x);
        right = std::max(right, p.at.x);
        bottom = std::min(bottom, p.at.y);
        top = std::max(top, p.at.y);
    }
    return {left, bottom, right - left, top - bottom};
}

void MovingHazards::forget() {
    movers_.clear();
}

void MovingHazards::watch(int frame, qv::Rect view) {
    const qv::Rect seen{view.x - kViewSlack, view.y - kViewSlack, view.width + 2.f * kViewSlack, view.height + 2.f * kViewSlack};
    std::erase_if(movers_, [](const Mover& m) { return !m.object || m.object->destroyScheduled(); });
    if (frame % kFramesBetweenSearches == 0)
        for (qv::GameObject* found : qv::findGameObjectsWithTag("hazard")) {
            if (!seen.contains(found->transform().position().xy())) continue;
            if (std::none_of(movers_.begin(), movers_.end(), [&](const Mover& m) { return m.object.get() == found; })) {
                Mover m;
                m.object = found;
                movers_.push_back(std::move(m));
            }
        }
    for (Mover& m : movers_) {
        const qv::Transform& t = m.object->transform();
        const Pose now{t.position().xy(), t.rotation()};
        // Out of sight, or a frame missed: what was seen no longer joins up with what comes.
        if (!seen.contains(now.at) || (m.lastFrame >= 0 && frame != m.lastFrame + 1)) {
            m.poses.clear();
            m.period = 0;
        }
        m.lastFrame = frame;
        if (!seen.contains(now.at)) continue;
        const qv::Transform* parent = t.parent();
        if (m.poses.empty() && parent) m.carrierOffset = parent->position().xy() - now.at;
        m.poses.push_back(now);
        if (m.poses.size() > kHistory) m.poses.pop_front();
        const Pose& first = m.poses.front();
        if (!m.moved && (qv::Vec2::distance(first.at, now.at) > kMovedBy || turnBetween(first.degrees, now.degrees) > kTurnedBy)) {
            m.moved = true;
            // A parent still as far from it as at first sight rides with it.
            if (parent && qv::Vec2::distance(parent->position().xy() - now.at, m.carrierOffset) < kMovedBy &&
                qv::Vec2::distance(first.at, now.at) > kMovedBy)
                m.carrier = &parent->gameObject();
            learnShape(m);
        }
        if (!m.moved) continue;
        // The box of every place seen, the shape turned any way once it has been seen turning.
        const qv::Rect travel = travelOf(m.poses);
        const float left = travel.x, right = travel.x + travel.width, bottom = travel.y, top = travel.y + travel.height;
        const bool turns = std::any_of(m.poses.begin(), m.poses.end(),
                                       [&](const Pose& p) { return turnBetween(p.degrees, first.degrees) > kTurnedBy; });
        qv::Rect box{left - m.reach, bottom - m.reach, right - left + 2.f * m.reach, top - bottom + 2.f * m.reach};
        if (!turns && !m.shape.empty()) {
            float sl = 1e9f, sr = -1e9f, sb = 1e9f, st = -1e9f;
            for (qv::Vec2 s : m.shape) {
                const qv::Vec2 r = turned(s, now.degrees);
                sl = std::min(sl, r.x);
                sr = std::max(sr, r.x);
                sb = std::min(sb, r.y);
                st = std::max(st, r.y);
            }
            const float half = 0.5f * kProbeCell;
            box = {left + sl - half, bottom + sb - half, right - left + sr - sl + kProbeCell, top - bottom + st - sb + kProbeCell};
        }
        m.sweep = box;
        if (m.period == 0 && frame % kFramesBetweenSearches == 0) learnPeriod(m);
    }
}

void MovingHazards::learnShape(Mover& m) const {
    const Pose& now = m.poses.back();
    m.shape.clear();
    m.reach = 0.f;
    const qv::GameObject* carrier = m.carrier.get();
    for (float y = -kProbeReach; y <= kProbeReach; y += kProbeCell)
        for (float x = -kProbeReach; x <= kProbeReach; x += kProbeCell) {
            const qv::Vec2 offset{x, y};
            for (const qv::Collider2D* c : qv::Physics2D::overlapPoint(now.at + offset)) {
                const qv::GameObject* owner = &c->gameObject();
                if (c->isTrigger() || (owner != m.object.get() && owner != carrier)) continue;
                m.shape.push_back(turned(offset, -now.degrees));
                m.reach = std::max(m.reach, offset.magnitude() + 0.5f * kProbeCell);
                break;
            }
        }
}

void MovingHazards::learnPeriod(Mover& m) const {
    const int n = static_cast<int>(m.poses.size());
    const qv::Rect travel = travelOf(m.poses);
    const bool sideways = travel.width > travel.height;
    const float range = std::max(travel.width, travel.height);
    // Of the lags that repeat, the first run of them straddles the cycle (frames and physics
    // steps do not line up, so a frame either side passes too): the closest match is the cycle.
    float bestError = 0.f;
    for (int lag = kShortestPeriod; n - lag >= std::max(kLeastRepeat, lag / 4); ++lag) {
        bool same = true;
        float turned = 0.f, error = 0.f;
        float lo = 1e9f, hi = -1e9f;
        for (int i = lag; i < n && same; ++i) {
            const Pose& a = m.poses[static_cast<std::size_t>(i)];
            const Pose& b = m.poses[static_cast<std::size_t>(i - lag)];
            const float apart = qv::Vec2::distance(a.at, b.at), turn = turnBetween(a.degrees, b.degrees);
            same = apart < kSamePlace && turn < kSameTurn;
            error += apart / kSamePlace + turn / kSameTurn;
            const float along = sideways ? a.at.x : a.at.y;
            lo = std::min(lo, along);
            hi = std::max(hi, along);
            if (i > lag) turned += turnBetween(a.degrees, m.poses[static_cast<std::size_t>(i - 1)].degrees);
        }
        const bool repeats = same && hi - lo >= kRepeatMoves * range && (range > kMovedBy || turned > kRepeatTurns);
        if (!repeats) {
            if (m.period > 0) return;
            continue;
        }
        error /= static_cast<float>(n - lag);
        if (m.period == 0 || error < bestError) {
            m.period = lag;
            bestError = error;
        }
    }
}

bool MovingHazards::touches(const Mover& m, const Pose& pose, qv::Vec2 centre, float radius) const {
    if (qv::Vec2::distance(pose.at, centre) > m.reach + radius) return false;
    const float r = radius + 0.5f * kProbeCell;
    for (qv::Vec2 s : m.shape)
        if (qv::Vec2::distance(pose.at + turned(s, pose.degrees), centre) <= r) return true;
    return false;
}

bool MovingHazards::hits(qv::Vec2 centre, float radius, float framesAhead) const {
    for (const Mover& m : movers_) {
        if (!m.moved) continue;
        if (m.period == 0) {
            if (boxTouchesDisc(m.sweep, centre, radius)) return true;
            continue;
        }
        // The pose one cycle (or more) back from then, among those seen.
        const int n = static_cast<int>(m.poses.size());
        float back = framesAhead;
        while (back > 0.f) back -= static_cast<float>(m.period);
        const int i = std::clamp(n - 1 + static_cast<int>(std::lround(back)), 0, n - 1);
        if (touches(m, m.poses[static_cast<std::size_t>(i)], centre, radius)) return true;
    }
    return false;
}

bool MovingHazards::inSweep(qv::Vec2 centre, float radius) const {
    return std::any_of(movers_.begin(), movers_.end(),
                       [&](const Mover& m) { return m.moved && boxTouchesDisc(m.sweep, centre, radius); });
}

bool MovingHazards::learning(qv::Vec2 near, float reach) const {
    return std::any_of(movers_.begin(), movers_.end(),
                       [&](const Mover& m) { return m.moved && m.period == 0 && boxTouchesDisc(m.sweep, near, reach); });
}

bool MovingHazards::isPart(const qv::GameObject& object) const {
    return std::any_of(movers_.begin(), movers_.end(), [&](const Mover& m) {
        return m.moved && (m.object.get() == &object || m.carrier.get() == &object);
    });
}

int MovingHazards::moving() const {
    return static_cast<int>(std::count_if(movers_.begin(), movers_.end(), [](const Mover& m) { return m.moved; }));
}
