/*
 * Picks the camera that draws the world and maps between world units and frame pixels. Both
 * mappings share the scale from pixelsPerUnit and put the camera's position at the frame centre,
 * so one undoes the other while camera, size and frame stay the same. The frame size is read from
 * Screen on each call, so a stored result goes stale when it changes.
 */
#include "platform/render/Camera.h"

#include "platform/render/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace qv {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : allComponentsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->compareTag("MainCamera")) return c;
        // Kept only as a fallback; the search goes on because a tagged camera may come later.
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::pixelsPerUnit() const {
    // A size of 0 (or less) would map the world to one point; keep the mapping invertible.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // With a size of 5, ten units fill the height: a frame 1000 pixels high gives 100 pixels per
    // unit.
    return pixelHeight() / (2.f * size);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 cam = transform().position();
    float ppu = pixelsPerUnit();
    return {(world.x - cam.x) * ppu + pixelWidth() * 0.5f, (world.y - cam.y) * ppu + pixelHeight() * 0.5f,
            world.z - cam.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 cam = transform().position();
    float ppu = pixelsPerUnit();
    return {(screen.x - pixelWidth() * 0.5f) / ppu + cam.x, (screen.y - pixelHeight() * 0.5f) / ppu + cam.y,
            cam.z + screen.z};
}

void Camera::visitFields(FieldVisitor& v) {
    field(v, "orthographicSize", orthographicSize);
    field(v, "backgroundColor", backgroundColor);
}

}  // namespace qv
