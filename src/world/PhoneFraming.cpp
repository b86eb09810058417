#include "world/PhoneFraming.h"

#include "platform/render/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

void PhoneFraming::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "pointsPerUnit", pointsPerUnit);
    qv::field(v, "restY", restY);
    qv::field(v, "restPoints", restPoints);
}

void PhoneFraming::awake() {
    camera_ = gameObject().getComponent<qv::Camera>();
    if (!camera_) return;
    sceneSize_ = camera_->orthographicSize;
    sceneY_ = transform().position().y;
    frame();
}

void PhoneFraming::lateUpdate() { frame(); }

void PhoneFraming::frame() {
    if (!camera_ || !(pointsPerUnit > 0.f)) return;
    float size = sceneSize_, y = sceneY_;
    if (qv::Screen::phoneSized()) {
        const float heightPoints = static_cast<float>(camera_->pixelHeight()) / qv::Screen::pixelRatio();
        const float close = heightPoints * 0.5f / pointsPerUnit;
        if (close < sceneSize_) {
            size = close;
            y = restY - restPoints / pointsPerUnit + size;
        }
    }
    camera_->orthographicSize = size;
    // The camera follows the jelly sideways only (its height is locked): a move made here is
    // the only one its height ever gets, so it is made only when the framing changes.
    qv::Vec3 at = transform().position();
    if (at.y != y) {
        at.y = y;
        transform().setPosition(at);
    }
}
