#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace qv {

/// An orthographic camera looking along +z from its object's position (its rotation is not
/// used: the game never rolls the camera). Screen points are in PIXELS from the BOTTOM-LEFT
/// of the frame; their z is the depth, the distance from the camera along +z.
class Camera final : public Component {
    QV_COMPONENT(Camera)
public:
    /// Half the visible height in world units.
    float orthographicSize = 5.f;
    Color backgroundColor = Color::bytes(49, 77, 121);

    /// The camera that draws the world: the first active, enabled camera on an object tagged
    /// "MainCamera", else the first active, enabled camera; null when there is none.
    static Camera* main();

    /// Frame size in pixels (the render device's, or Screen's when nothing renders).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// Pixels per world unit at the current frame size.
    float pixelsPerUnit() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    /// screen.z is the depth: the result lies at camera z + screen.z.
    Vec3 screenToWorldPoint(Vec3 screen) const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace qv
