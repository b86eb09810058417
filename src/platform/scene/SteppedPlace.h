#pragma once

#include "platform/math/Vec3.h"

namespace qv {

class Transform;

/// For an object that moves on physics steps but is seen every frame (a camera easing to its
/// target): between steps it is drawn on the line between its last two stepped places, as
/// interpolated bodies are, so the motion neither stalls on a frame without a step nor jumps
/// on a frame with two. A place set by code between steps is shown as it was set.
class SteppedPlace {
public:
    /// Before the step moves the transform: steps go on from the stepped place, never from a
    /// drawn one.
    void beginStep(Transform& t);
    /// After the step has moved the transform.
    void endStep(Transform& t);
    /// Takes where the transform is now as its stepped place, with nothing to blend: for code
    /// that holds it still between steps (a finger on it).
    void hold(Transform& t);
    /// Once per frame, after the updates: puts the transform at its drawn place.
    void draw(Transform& t);
    /// Where the last step left the transform (the drawn place trails it by up to a step).
    Vec3 stepped() const { return lastStep_; }

private:
    Vec3 previousStep_;
    Vec3 lastStep_;
    Vec3 drawn_;
    bool drawnShown_ = false;
};

}  // namespace qv
