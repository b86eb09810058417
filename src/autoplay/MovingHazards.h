#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

#include <deque>
#include <vector>

/// The deadly things on screen that move, followed frame by frame as a player's eye follows
/// them: where each one is drawn and how it is turned. Once one has been seen to come back to
/// where it was and go the same way again, its cycle is known, and where it will be a moment
/// from now can be told from where it was one cycle before. Whatever rides with it (the block
/// a crusher's teeth hang from) counts as part of it: touching that is no safer.
class MovingHazards {
public:
    /// Once a frame while a game shows: follows what moves inside the view.
    void watch(int frame, qv::Rect view);
    void forget();

    /// The disc touches a moving hazard this many frames from now: known only for those whose
    /// cycle is known; one still being learned counts wherever it has been seen to go.
    bool hits(qv::Vec2 centre, float radius, float framesAhead) const;
    /// The disc touches the whole way a moving hazard goes: no place to stay.
    bool inSweep(qv::Vec2 centre, float radius) const;
    /// A moving hazard within reach of this point whose cycle is not known yet.
    bool learning(qv::Vec2 near, float reach) const;
    /// Followed here (its own parts and what rides with it): not part of the still world.
    bool isPart(const qv::GameObject& object) const;
    /// Followed things seen moving.
    int moving() const;

private:
    struct Pose {
        qv::Vec2 at;
        float degrees = 0.f;
    };
    struct Mover {
        qv::Handle<qv::GameObject> object;
        qv::Handle<qv::GameObject> carrier;  // the parent it rides with, once seen to move with it
        qv::Vec2 carrierOffset;              // the parent's place less the object's, at first sight
        std::deque<Pose> poses;              // one a frame, the latest last
        int lastFrame = -1;
        bool moved = false;
        // Where its parts cover, in its own frame (rotated back and moved to its origin).
        std::vector<qv::Vec2> shape;
        float reach = 0.f;  // the farthest part from its origin
        int period = 0;     // frames; 0 while not known
        qv::Rect sweep;     // every place the shape was seen, as a box
    };

    /// The box of the places its origin was seen at (poses not empty).
    static qv::Rect travelOf(const std::deque<Pose>& poses);
    void learnShape(Mover& m) const;
    void learnPeriod(Mover& m) const;
    bool touches(const Mover& m, const Pose& pose, qv::Vec2 centre, float radius) const;

    std::vector<Mover> movers_;
};
