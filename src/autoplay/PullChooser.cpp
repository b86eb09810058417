#include "autoplay/PullChooser.h"

#include "autoplay/MovingHazards.h"
#include "autoplay/NearestInBox.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPortalScore = 10000.f;
constexpr float kHazardScore = -10000.f;
constexpr float kUnknownScore = -5000.f;
constexpr float kNoFootingScore = -2000.f;
// A landing is braked as soon as it comes down (Autoplayer), yet rolls on for the few frames
// that takes: about this far per m/s of sideways speed, perhaps half as far again.
constexpr float kRollSecondsPerSpeed = 0.08f;
constexpr float kRollSpread = 1.5f;
constexpr float kMaxRoll = 3.f;
// A fast landing that is braked late rolls far: a little against it per m/s sideways.
constexpr float kSpeedRisk = 0.3f;
// Hazards this close to where the jelly comes to rest count against it, the more the closer;
// closer than kTooClose to the rim it would be a coin toss (the landing is braked where it
// comes down, which the predictor places within a few tenths of a metre).
constexpr float kThreatReach = 1.5f;
constexpr float kThreatWeight = 20.f;
constexpr float kTooClose = 0.35f;
constexpr float kTooClosePenalty = 300.f;
constexpr float kTooCloseMoving = 1.f;
// An edge within the landing's slide: the jelly may go over it.
constexpr float kEdgePenalty = 400.f;
constexpr float kMovingPenalty = 60.f;
// Ground with something deadly not far under it is a thin bridge: a ferry over a pit, the
// floor under a crusher's teeth.
constexpr float kBridgeDepth = 3.5f;
constexpr float kOverHazardPenalty = 200.f;
// A sticky wall is a foothold worth a little more than its metres: from it the jelly can go
// up and over what stands in the way.
constexpr float kStickyPenalty = -2.f;
constexpr float kSoonestStick = 0.35f;
// Only a landing on ground moves the camera on: held by a wall this close to the screen's far
// edge, the jelly would see nothing of where to go next.
constexpr float kSightAhead = 5.f;
constexpr float kBlindFoothold = 30.f;
constexpr float kNewFoothold = 1.5f;
// A hop that gains less than this is no move at all (in front of a wall it would be made
// again and again): anything that goes somewhere beats it.
constexpr float kLeastGain = 1.f;
constexpr float kNoGainPenalty = 4.f;
constexpr float kStarBonus = 0.5f;
constexpr float kSamePlace = 0.4f;
constexpr float kSamePull = 0.5f;
constexpr float kRepeatPenalty = 3.f;
// Coming to rest again where a pull of this level started (the same column: on a wall the
// jelly sticks higher or lower) counts against a landing for every time it was there: a loop
// of footholds that lead back to each other is left for something new.
constexpr float kSameColumn = 0.75f;
constexpr float kSameHeight = 3.f;
constexpr float kRevisitPenalty = 4.f;
// The look-ahead of a second pull: from this many of the best footholds, on a coarser grid.
constexpr std::size_t kFootholdsLookedOn = 8;
constexpr float kSameFoothold = 0.5f;
constexpr float kNextPullWeight = 0.7f;
constexpr float kNextAngleStep = 8.f;
constexpr float kNextStrengthStep = 0.5f;
constexpr float kUnseenAheadShare = 0.5f;
constexpr float kNextPullCap = 40.f;
constexpr float kMissedPlace = 1.f;
constexpr float kMissedPull = 1.f;
constexpr float kMissedPenalty = 30.f;
// Room kept from everywhere a moving hazard sweeps when coming to rest (world units): a landing
// squashes and springs back up, and the rest is braked within a few tenths of where foreseen.
constexpr float kRestBerth = 0.35f;

// The grid of pulls: launch directions measured from the ground (degrees) and strengths.
constexpr float kFirstAngle = 8.f;
constexpr float kLastAngle = 172.f;
constexpr float kAngleStep = 4.f;
constexpr float kFirstStrength = 0.8f;
constexpr float kStrengthStep = 0.2f;
}  // namespace

PullChooser::Choice PullChooser::choose(qv::Vec2 start, const PullPredictor& predictor, const SeenWorld& seen,
                                        const std::function<bool(qv::Vec2 pull)>& fingerReaches) const {
    std::vector<Choice> all;
    const float maxPull = predictor.body().maxPull;
    for (float degrees = kFirstAngle; degrees <= kLastAngle + 1e-3f; degrees += kAngleStep) {
        const float a = degrees * qv::mathf::kDegToRad;
        const qv::Vec2 launch{std::cos(a), std::sin(a)};
        for (float strength = kFirstStrength; strength <= maxPull + 1e-3f; strength += kStrengthStep) {
            // The finger goes the other way from the launch.
            const qv::Vec2 pull = launch * -std::min(strength, maxPull);
            if (!fingerReaches(pull)) continue;
            const PullPredictor::Flight flight = predictor.fly(start, pull, seen, movers, framesToRelease);
            float s = score(start, flight, predictor.body(), seen);
            const bool rests = flight.end == PullPredictor::End::Ground || flight.end == PullPredictor::End::Sticky;
            const qv::Vec2 rest = restOf(flight);
            for (const Tried& t : tried) {
                if (rests && std::abs(t.start.x - rest.x) < kSameColumn && std::abs(t.start.y - rest.y) < kSameHeight)
                    s -= kRevisitPenalty;
                if (qv::Vec2::distance(t.start, start) < kSamePlace && qv::Vec2::distance(t.pull, pull) < kSamePull)
                    s -= kRepeatPenalty;
                else if (t.missed && qv::Vec2::distance(t.start, start) < kMissedPlace &&
                         qv::Vec2::distance(t.pull, pull) < kMissedPull)
                    s -= kMissedPenalty;
            }
            all.push_back({pull, flight, s});
        }
    }
    if (all.empty()) return {};
    std::stable_sort(all.begin(), all.end(), [](const Choice& a, const Choice& b) { return a.score > b.score; });
    // The few best footholds (far enough apart to differ) are valued by where the best pull
    // from them leads: a foothold in front of a wall that cannot be climbed is worth less than
    // one a step back from which the wall can be cleared.
    std::vector<const Choice*> footholds;
    for (const Choice& c : all) {
        if (c.flight.end == PullPredictor::End::Portal) return c;
        if (footholds.size() >= kFootholdsLookedOn || c.score < kSafe) break;
        if (c.flight.end != PullPredictor::End::Ground && c.flight.end != PullPredictor::End::Sticky) continue;
        const bool known = std::any_of(footholds.begin(), footholds.end(), [&](const Choice* f) {
            return qv::Vec2::distance(f->flight.at, c.flight.at) < kSameFoothold;
        });
        if (!known) footholds.push_back(&c);
    }
    if (footholds.empty()) return all.front();
    Choice best = *footholds.front();
    float bestTotal = -1e9f;
    for (const Choice* f : footholds) {
        const float total = f->score + kNextPullWeight * nextPullValue(restOf(f->flight), predictor, seen);
        if (total > bestTotal) {
            bestTotal = total;
            best = *f;
        }
    }
    return best;
}

float PullChooser::rollOf(const PullPredictor::Flight& flight) {
    return qv::mathf::clamp(flight.velocity.x * kRollSecondsPerSpeed, -kMaxRoll, kMaxRoll);
}

qv::Vec2 PullChooser::restOf(const PullPredictor::Flight& flight) const {
    if (flight.end != PullPredictor::End::Ground) return flight.at;
    return {flight.at.x + rollOf(flight), flight.at.y};
}

float PullChooser::nextPullValue(qv::Vec2 from, const PullPredictor& predictor, const SeenWorld& seen) const {
    float best = kHazardScore;
    const float maxPull = predictor.body().maxPull;
    const qv::Rect area = seen.area();
    for (float degrees = kFirstAngle; degrees <= kLastAngle + 1e-3f; degrees += kNextAngleStep) {
        const float a = degrees * qv::mathf::kDegToRad;
        const qv::Vec2 launch{std::cos(a), std::sin(a)};
        for (float strength = kFirstStrength; strength <= maxPull + 1e-3f; strength += kNextStrengthStep) {
            const PullPredictor::Flight flight = predictor.fly(from, launch * -std::min(strength, maxPull), seen);
            float s = score(from, flight, predictor.body(), seen);
            // Beyond the screen's far side is not known to be bad: the camera will show it.
            if (flight.end == PullPredictor::End::Unseen && flight.at.x > area.x + area.width - 2.f * predictor.body().radius &&
                flight.at.y - predictor.body().radius >= area.y)
                s = kUnseenAheadShare * (flight.at.x - from.x);
            best = std::max(best, s);
        }
    }
    return std::min(best, kNextPullCap);
}

float PullChooser::score(qv::Vec2 start, const PullPredictor::Flight& flight, const PullPredictor::Body& body,
                         const SeenWorld& seen) const {
    using End = PullPredictor::End;
    switch (flight.end) {
        case End::Portal: return kPortalScore - static_cast<float>(flight.steps);
        case End::Hazard: return kHazardScore + flight.at.x - start.x;
        case End::Unseen:
        case End::Airborne: return kUnknownScore + flight.at.x - start.x;
        case End::Solid: return kNoFootingScore + flight.at.x - start.x;
        case End::Sticky:
            if (movers && movers->inSweep(flight.at, body.radius + kRestBerth)) return kHazardScore + flight.at.x - start.x;
            // Too soon after the release the wall does not take hold (the jelly only sticks a
            // moment after it was freed), and it may come to rest where it cannot pull again.
            // Nor does a hop along the wall the jelly stands on: its soft rim never lets go.
            if (static_cast<float>(flight.steps) * body.step < kSoonestStick ||
                qv::Vec2::distance(flight.at, start) < kNewFoothold)
                return kNoFootingScore + flight.at.x - start.x;
            return flight.at.x - start.x - kStickyPenalty - threatsAround(flight.at, flight.at, body.radius, seen) +
                   kStarBonus * flight.stars - (flight.crossesMoving ? kMovingPenalty * caution : 0.f) -
                   (flight.at.x > seen.area().x + seen.area().width - kSightAhead ? kBlindFoothold : 0.f);
        case End::Ground: break;
    }
    const float roll = rollOf(flight);
    const qv::Vec2 rest{flight.at.x + roll, flight.at.y};
    const qv::Vec2 farthest{flight.at.x + roll * kRollSpread, flight.at.y};
    if (movers && (movers->inSweep(flight.at, body.radius + kRestBerth) || movers->inSweep(rest, body.radius + kRestBerth)))
        return kHazardScore + rest.x - start.x;
    float s = rest.x - start.x + kStarBonus * flight.stars - kSpeedRisk * std::abs(flight.velocity.x);
    // The longer the jelly has made no headway, the less staying put is worth.
    if (std::abs(rest.x - start.x) < kLeastGain) s -= kNoGainPenalty / std::max(caution, 0.05f);
    s -= threatsAround(flight.at, farthest, body.radius, seen);
    const float footY = flight.at.y - body.radius - 0.5f * SeenWorld::kCellSize;
    const float lo = std::min(flight.at.x, farthest.x) - body.radius;
    const float hi = std::max(flight.at.x, farthest.x) + body.radius;
    if (!groundUnder(lo, hi, footY, seen)) s -= kEdgePenalty * caution;
    if (flight.crossesMoving || (seen.at({flight.at.x, footY}) & SeenWorld::kMoving)) s -= kMovingPenalty * caution;
    if (hazardBelow(flight.at.x, footY, seen)) s -= kOverHazardPenalty * caution;
    return s;
}

float PullChooser::threatsAround(qv::Vec2 from, qv::Vec2 to, float radius, const SeenWorld& seen) const {
    // The closest hazard cell to the stretch the jelly slides over, rim included.
    const float reach = radius + kThreatReach;
    const float x0 = std::min(from.x, to.x) - reach, x1 = std::max(from.x, to.x) + reach;
    const float y0 = std::min(from.y, to.y) - reach, y1 = std::max(from.y, to.y) + reach;
    const qv::Vec2 lo{std::min(from.x, to.x), std::min(from.y, to.y)};
    const qv::Vec2 hi{std::max(from.x, to.x), std::max(from.y, to.y)};
    float nearest = reach, nearestMoving = reach;
    for (float y = y0; y <= y1; y += SeenWorld::kCellSize)
        for (float x = x0; x <= x1; x += SeenWorld::kCellSize) {
            const std::uint8_t cell = seen.at({x, y});
            if (!(cell & SeenWorld::kHazard)) continue;
            const float d = qv::Vec2::distance({x, y}, nearestInBox({x, y}, lo, hi));
            nearest = std::min(nearest, d);
            if (cell & SeenWorld::kMoving) nearestMoving = std::min(nearestMoving, d);
        }
    // Inside the rim the jelly is already touching it. A landing squashes and springs back up,
    // so what sweeps past overhead needs a wider berth.
    const float gap = std::max(0.f, nearest - radius);
    if (gap < kTooClose || nearestMoving - radius < kTooCloseMoving) return kTooClosePenalty * caution;
    return gap >= kThreatReach ? 0.f : kThreatWeight * caution * (1.f - gap / kThreatReach);
}

bool PullChooser::hazardBelow(float x, float y, const SeenWorld& seen) const {
    for (float below = 0.f; below <= kBridgeDepth; below += SeenWorld::kCellSize)
        if (seen.at({x, y - below}) & SeenWorld::kHazard) return true;
    return false;
}

bool PullChooser::groundUnder(float fromX, float toX, float y, const SeenWorld& seen) const {
    for (float x = fromX; x <= toX; x += SeenWorld::kCellSize)
        if (!(seen.at({x, y}) & SeenWorld::kTouchable) || (seen.at({x, y}) & SeenWorld::kHazard)) return false;
    return true;
}
