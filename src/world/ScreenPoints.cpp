/*
 * Converts points between screen and world through the main camera; without one, both functions
 * return the position they started from.
 */
#include "world/ScreenPoints.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

qv::Vec3 worldPointOf(const qv::GameObject& object) {
    qv::Vec3 position = object.transform().position();
    const qv::Camera* camera = qv::Camera::main();
    // A Canvas among the parents marks the position as screen pixels.
    if (!camera || !object.getComponentInParent<qv::Canvas>()) return position;
    return camera->screenToWorldPoint({position.x, position.y, 10.f});
}

qv::Vec3 toScreenPoint(qv::Vec3 world) {
    const qv::Camera* camera = qv::Camera::main();
    return camera ? camera->worldToScreenPoint(world) : world;
}
