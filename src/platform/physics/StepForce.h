#pragma once

namespace qv {

/// Pushes bodies before every sub-step of a physics step, for forces that change quickly with
/// where the bodies are (a stiff push that held for a whole step would overshoot and gain
/// energy), or brakes them (velocities set here hold for the sub-step). While push() runs,
/// Rigidbody2D::addForce acts on that sub-step only.
///
/// Register with PhysicsWorld::addStepForce; unregister before going away.
class StepForce {
public:
    /// `seconds`: how long the coming sub-step lasts.
    virtual void push(float seconds) = 0;

protected:
    ~StepForce() = default;
};

}  // namespace qv
