#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace qv {

/// A screen-space overlay: the root of a user-interface hierarchy drawn over the world.
/// Its elements are laid out in reference pixels; the canvas scales the reference resolution
/// to the screen, matching its width, its height or a blend of both (0 width, 1 height,
/// blended logarithmically so a screen twice as wide and half as high keeps scale 1 at 0.5).
///
/// The layout places the canvas object at the screen's centre with that scale, so every
/// element's world position is its pivot in screen pixels (bottom-left origin).
/// Canvases draw in ascending sortingOrder (equal orders in scene order); a canvas under
/// another canvas is an element of that one.
class Canvas final : public Component {
    QV_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    void visitFields(FieldVisitor& v) override;

    /// Screen pixels per reference pixel, from the last layout.
    float scaleFactor() const { return scaleFactor_; }
    /// The canvas rectangle in reference pixels, centred on the origin, from the last layout.
    Rect rect() const { return rect_; }
    /// False for a canvas nested inside another canvas.
    bool isRootCanvas() const;
    /// Scales and places the canvas for a screen of that size (pixels) and lays out its elements.
    void layout(Vec2 screenSize);
    /// The scale a canvas with these settings takes on a screen of that size.
    static float scaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);

private:
    float scaleFactor_ = 1.f;
    Rect rect_;
};

}  // namespace qv
