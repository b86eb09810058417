#include "platform/scene/SteppedPlace.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qv {

void SteppedPlace::beginStep(Transform& t) {
    // A move made by code since the last draw stands.
    if (drawnShown_ && t.position() == drawn_) t.setPosition(lastStep_);
    drawnShown_ = false;
    previousStep_ = t.position();
}

void SteppedPlace::endStep(Transform& t) { lastStep_ = t.position(); }

void SteppedPlace::hold(Transform& t) {
    previousStep_ = lastStep_ = t.position();
    drawnShown_ = false;
}

void SteppedPlace::draw(Transform& t) {
    const Vec3 now = t.position();
    if (now != lastStep_ && !(drawnShown_ && now == drawn_)) {
        // Moved by code since the last step: shown where it was put, with nothing to blend.
        hold(t);
        return;
    }
    drawn_ = mathf::lerp(previousStep_, lastStep_, Time::fixedStepFraction());
    t.setPosition(drawn_);
    drawnShown_ = true;
}

}  // namespace qv
