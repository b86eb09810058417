#pragma once

#include "autoplay/SeenWorld.h"

class MovingHazards;
#include "platform/math/Vec2.h"

namespace qv {
class GameObject;
}

/// Where a pull would send the jelly, worked out the way the game moves it: the release
/// stops every body and pushes the centre for one physics step, so the jelly as a whole
/// leaves at force × step ÷ its whole mass, then falls under gravity slowed by the centre's
/// drag. The flight is followed step by step through what the screen shows until the jelly's
/// rim first touches something; a face or ceiling of plain ground turns it into a drop along
/// that side, as a soft body that hits a wall slides down it.
class PullPredictor {
public:
    /// What the game's rules and the jelly's build give: the same for every pull.
    struct Body {
        float mass = 1.f;             // centre and every point together
        float radius = 0.5f;          // from the centre to the outside of the rim
        float forceMultiplier = 1.f;  // launch force per world unit of pull
        float maxPull = 5.f;          // world units
        qv::Vec2 gravity{0.f, -9.81f};
        float drag = 0.f;             // the centre's linear drag
        float step = 0.02f;           // one physics step, seconds
    };

    enum class End {
        Ground,    // came down on something the jelly may pull from again
        Solid,     // came to a stop on something else
        Sticky,    // held by a sticky surface
        Portal,    // reached the restart portal
        Hazard,    // touched something deadly
        Unseen,    // left the part of the world the screen shows (sideways or below)
        Airborne,  // still flying when the look-ahead ran out
    };

    struct Flight {
        End end = End::Airborne;
        qv::Vec2 at;        // the centre at the first touch
        qv::Vec2 velocity;  // the jelly's velocity then
        int steps = 0;
        int stars = 0;      // points the centre passed through on the way
        bool fromAbove = false;  // the touch was under the jelly (a landing, not a side)
        bool crossesMoving = false;  // the rim passed where something was seen moving
    };

    /// The body of this jelly as it is now (its rim as its points stand), from its build and
    /// the rules of its puller.
    static Body bodyOf(const qv::GameObject& jelly);

    explicit PullPredictor(Body body) : body_(body) {}
    const Body& body() const { return body_; }

    /// The velocity a release gives for this pull (centre towards the finger, world units).
    qv::Vec2 launchVelocity(qv::Vec2 pull) const;
    /// Where a jelly released from start with that pull is after this long, if it touches
    /// nothing on the way (and whether it touched something, in which case it stops there).
    struct Free {
        qv::Vec2 at;
        qv::Vec2 velocity;
        bool clear = true;
    };
    Free after(qv::Vec2 start, qv::Vec2 pull, float seconds, const SeenWorld& seen) const;
    /// The flight of a jelly released from start with that pull, for at most maxSeconds. With
    /// movers, a release due this many frames from now meets the moving hazards where they
    /// will be by then.
    Flight fly(qv::Vec2 start, qv::Vec2 pull, const SeenWorld& seen, const MovingHazards* movers = nullptr,
               float framesToRelease = 0.f, float maxSeconds = 4.f) const;

private:
    Body body_;
};
