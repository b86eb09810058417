#pragma once

#include "autoplay/PullPredictor.h"
#include "autoplay/SeenWorld.h"

#include <functional>
#include <vector>

/// Chooses the next pull: it tries a grid of directions and strengths on the predictor and
/// scores where each would leave the jelly. The restart portal beats everything; a landing
/// on ground counts the metres it gains, less what threatens it there: hazards close by, an
/// edge it could roll over, ground that moves; sticky walls count as footholds. Flights into
/// a hazard, out of sight or on to something the jelly could not pull from again come last.
class PullChooser {
public:
    struct Choice {
        qv::Vec2 pull;  // from the centre towards the finger at the release (world units)
        PullPredictor::Flight flight;
        float score = 0.f;
    };

    /// How much the threats around a landing count, from 1 (fully) down: a player who has
    /// made no headway for a while takes a chance.
    float caution = 1.f;

    /// Pulls already made in this level that did not lead on: the same pull again from about
    /// the same place counts against itself, so a player stuck in a loop tries something else.
    /// A pull whose jelly came to rest far from where it was foreseen (missed) is not trusted
    /// again from about that place: the foresight is wrong there, and a player learns that.
    struct Tried {
        qv::Vec2 start;
        qv::Vec2 pull;
        bool missed = false;
    };
    std::vector<Tried> tried;

    /// The hazards that move, and how many frames from now the pull will be let go: the pull
    /// itself is timed against them; the one after it, of unknown time, is not, but neither
    /// may come to rest anywhere they sweep.
    const MovingHazards* movers = nullptr;
    float framesToRelease = 0.f;

    /// Scores above this leave the jelly where it can play on with nothing close that kills.
    static constexpr float kSafe = -100.f;

    /// The best pull from start among those the player's finger can make (fingerReaches says
    /// whether the release point for a pull lies on the screen).
    Choice choose(qv::Vec2 start, const PullPredictor& predictor, const SeenWorld& seen,
                  const std::function<bool(qv::Vec2 pull)>& fingerReaches) const;
    /// How good a flight from start is (higher is better).
    float score(qv::Vec2 start, const PullPredictor::Flight& flight, const PullPredictor::Body& body,
                const SeenWorld& seen) const;

private:
    /// How far a landing on ground rolls on before its brake holds it (world units).
    static float rollOf(const PullPredictor::Flight& flight);
    /// Where a flight leaves the jelly once it has rolled out.
    qv::Vec2 restOf(const PullPredictor::Flight& flight) const;
    /// The best score of a pull from there, capped: a foothold is worth what it leads to.
    float nextPullValue(qv::Vec2 from, const PullPredictor& predictor, const SeenWorld& seen) const;
    float threatsAround(qv::Vec2 from, qv::Vec2 to, float radius, const SeenWorld& seen) const;
    bool groundUnder(float fromX, float toX, float y, const SeenWorld& seen) const;
    bool hazardBelow(float x, float y, const SeenWorld& seen) const;
};
