#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class cameraFollow;

/// On the game's camera. A phone held sideways shows the desktop's view about 28 independent
/// pixels per metre: a jelly smaller than the thumb that presses it, resting so low that a
/// full pull downwards runs into the phone's own swipe zone at the bottom edge. There the
/// camera comes closer (pointsPerUnit) and lower, so the resting jelly sits restPoints above
/// the bottom edge, with room under it for the puller's full-strength reach on a phone
/// (JellyObjectPuller). A taller phone sees more of the level at the same scale; elsewhere, and
/// wherever the close view would show more than the scene's own, the scene's framing stands.
/// So close, a full-strength throw leaves the view: there the camera keeps the flying jelly in
/// sight and comes back down after it lands (cameraFollow::keepInFlight).
class PhoneFraming final : public qv::Component {
    QV_COMPONENT(PhoneFraming)
public:
    /// Independent pixels per world unit on a phone: the jelly, about 0.94 units across, is
    /// drawn some 43 of them wide, wider than a thumb's tip.
    float pointsPerUnit = 46.f;
    /// World height of the jelly's centre resting on the level's ground.
    float restY = 0.5f;
    /// Independent pixels from the bottom edge to the resting jelly's centre on a phone.
    float restPoints = 150.f;
    /// World units the flying jelly's centre keeps from the close view's edges: its drawn ring
    /// reaches some 0.6 from the centre, and squashes wider on a hard launch.
    float flightMargin = 1.5f;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void lateUpdate() override;

private:
    /// Frames the camera for the screen it has now (a browser's window can turn or resize).
    void frame();

    qv::Handle<qv::Camera> camera_;
    qv::Handle<cameraFollow> follow_;
    float sceneSize_ = 0.f;
    float sceneY_ = 0.f;
    float framedY_ = 0.f;
    float framedMargin_ = -1.f;  // below any margin: the first frame always frames
};
