#pragma once

#include "core/SceneSingleton.h"
#include "core/StateTable.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "platform/scene/SteppedPlace.h"

/// On the game camera: eases towards the player's jelly until it is close, then rests until
/// a landing wakes it (State is written directly to MOVE). Runs on physics steps, so the
/// camera stands still while the game is paused. Between steps the camera is drawn on the line
/// between its last two stepped places, as the jelly's bodies are, so easing does not judder
/// when frames and physics steps fall out of step. A close view (a phone's) also keeps the jelly
/// in sight while it flies (keepInFlight).
class cameraFollow : public SceneSingleton<cameraFollow> {
    QV_COMPONENT(cameraFollow)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "cameraFollow",
                                                     " cameraFollow doesn't exist"};
    enum class States : int { IDLE, MOVE };

    States State = States::MOVE;
    /// The followed object; found by the tag "Player" when empty.
    qv::Handle<qv::GameObject> target;
    qv::Vec3 offset;
    /// Easing rate per second: the share of the gap closed per step is speed × the step.
    float speed = 0.f;
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    void SetState(States NextState);
    /// For a view too close to hold a full-strength throw: every step the camera moves just
    /// enough to keep the followed object margin world units inside the view's edges (sideways,
    /// and upwards above restHeight), and a landing eases a locked height back to restHeight,
    /// or as near it as keeps the object in view. A margin of 0 leaves the view free, as a
    /// wide one wants.
    void keepInFlight(float restHeight, float margin);
    /// Where the last physics step left the camera (the drawn place trails it by up to a step).
    qv::Vec3 steppedPosition() const { return place.stepped(); }

private:
    void Idle() {}
    void Move();
    /// The lowest height the camera may rest at with the followed object in view.
    float restingHeight(const qv::Vec3& targetAt) const;
    void keepInView();

    StateTable<cameraFollow, States> fms;
    qv::SteppedPlace place;
    qv::Handle<qv::Camera> camera_;
    float restHeight_ = 0.f;
    float flightMargin_ = 0.f;
};
