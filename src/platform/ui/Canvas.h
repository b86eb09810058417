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
/// Controls are sized for fingers: where the platform reports its device-independent pixels
/// (a phone's browser), the scale never gives a reference pixel less than
/// kMinPointsPerReferencePixel of them, so the smallest control (100 reference pixels) is at
/// least 48, a finger's width. A canvas left
/// smaller than kCompactSize by that is compact, and its elements with a CompactRect take it.
///
/// Canvases draw in ascending sortingOrder (equal orders in scene order); a canvas under
/// another canvas is an element of that one.
class Canvas final : public Component {
    QV_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    static constexpr float kMinPointsPerReferencePixel = 0.48f;
    static constexpr Vec2 kCompactSize{1600.f, 900.f};

    void visitFields(FieldVisitor& v) override;

    /// Screen pixels per reference pixel, from the last layout.
    float scaleFactor() const { return scaleFactor_; }
    /// The canvas rectangle in reference pixels, centred on the origin, from the last layout.
    Rect rect() const { return rect_; }
    /// True when the last layout left the canvas narrower or lower than kCompactSize.
    bool isCompact() const { return compact_; }
    /// False for a canvas nested inside another canvas.
    bool isRootCanvas() const;
    /// Scales and places the canvas for a screen of that size (pixels) and lays out its elements.
    void layout(Vec2 screenSize);
    /// The scale a canvas with these settings takes on a screen of that size (pixels) with
    /// that many pixels per device-independent pixel (0: unknown, no floor).
    static float scaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight, float pixelRatio = 0.f);

private:
    float scaleFactor_ = 1.f;
    Rect rect_;
    bool compact_ = false;
    bool laidOut_ = false;
};

}  // namespace qv
