/*
 * Chooses the camera's orthographic size and height, either the scene's own or a closer phone
 * view. The size is written on every pass, but the height is moved and cameraFollow informed only
 * when the height or margin changes.
 */
#include "world/PhoneFraming.h"

#include "platform/render/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "world/cameraFollow.h"

void PhoneFraming::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "pointsPerUnit", pointsPerUnit);
    qv::field(v, "restY", restY);
    qv::field(v, "restPoints", restPoints);
    qv::field(v, "flightMargin", flightMargin);
}

void PhoneFraming::awake() {
    camera_ = gameObject().getComponent<qv::Camera>();
    if (!camera_) return;
    follow_ = gameObject().getComponent<cameraFollow>();
    // Both are read before frame() overwrites them, so a screen that stops being phone-sized can
    // return to them.
    sceneSize_ = camera_->orthographicSize;
    sceneY_ = transform().position().y;
    frame();
}

void PhoneFraming::lateUpdate() { frame(); }

void PhoneFraming::frame() {
    if (!camera_ || !(pointsPerUnit > 0.f)) return;
    float size = sceneSize_, y = sceneY_, margin = 0.f;
    if (qv::Screen::phoneSized()) {
        const float heightPoints = static_cast<float>(camera_->pixelHeight()) / qv::Screen::pixelRatio();
        const float close = heightPoints * 0.5f / pointsPerUnit;
        if (close < sceneSize_) {
            size = close;
            // The bottom edge is y - size, so size cancels out: with the defaults and 360 points
            // of height, size is 3.91, y is 1.15 and the edge lies at -2.76, which is 150 points
            // below restY.
            y = restY - restPoints / pointsPerUnit + size;
            margin = flightMargin;
        }
    }
    camera_->orthographicSize = size;
    // The height is moved only when the framing changes: in between, the follower lifts the
    // camera after a high throw and brings it back.
    if (y == framedY_ && margin == framedMargin_) return;
    framedY_ = y;
    framedMargin_ = margin;
    qv::Vec3 at = transform().position();
    if (at.y != y) {
        at.y = y;
        transform().setPosition(at);
    }
    if (follow_) follow_->keepInFlight(y, margin);
}
