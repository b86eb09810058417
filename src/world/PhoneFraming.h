#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

/// On the game's camera. A phone held sideways shows the desktop's view about 28 independent
/// pixels per metre: a jelly smaller than the thumb that presses it, resting so low that a
/// full pull downwards runs into the phone's own swipe zone at the bottom edge. There the
/// camera comes closer (pointsPerUnit) and lower, so the resting jelly sits restPoints above
/// the bottom edge, with room under it for the puller's full-strength reach on a phone
/// (JellyObjectPuller). A taller phone sees more of the level at the same scale; elsewhere, and
/// wherever the close view would show more than the scene's own, the scene's framing stands.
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

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void lateUpdate() override;

private:
    /// Frames the camera for the screen it has now (a browser's window can turn or resize).
    void frame();

    qv::Handle<qv::Camera> camera_;
    float sceneSize_ = 0.f;
    float sceneY_ = 0.f;
};
