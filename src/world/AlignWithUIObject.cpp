#include "world/AlignWithUIObject.h"

#include "platform/scene/Fields.h"

void AlignWithUIObject::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "UIObject", UIObject);
    qv::field(v, "offset", offset);
    qv::field(v, "AlwaysUpdate", AlwaysUpdate);
}

void AlignWithUIObject::start() {
    cam = qv::Camera::main();
    place();
}

void AlignWithUIObject::fixedUpdate() {
    if (AlwaysUpdate) place();
}

void AlignWithUIObject::place() {
    qv::Camera* camera = cam.get();
    qv::GameObject* element = UIObject.get();
    if (!camera || !element) return;
    // An element of a screen-space canvas stands at its screen pixel with z 0, so taking the
    // camera's position away leaves the depth in front of it (10 for a camera at z −10). The
    // camera's x and y come off the pixels as well, as they always have for this component.
    const qv::Vec3 s = element->transform().position() - camera->transform().position();
    transform().setPosition(camera->screenToWorldPoint(s) + offset);
}
