#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

#include <array>

namespace qv {

/// The rectangle of a user-interface element, placed against its parent's rectangle. All
/// values are reference pixels of the canvas (the canvas scales them to the screen).
///
/// The anchors are fractions of the parent's rectangle: equal anchors pin a point (the element
/// keeps its size), different ones stretch the element with the parent, sizeDelta being what it
/// adds to the anchored span. anchoredPosition places the pivot relative to the anchors' point.
///
/// The layout writes the object's Transform: its local position is the pivot in the parent's
/// space, so the world position of an element under a screen-space canvas is its pivot in
/// screen pixels. Moving the Transform directly (an effect placed at a screen point, a clip on
/// localPosition) is taken into anchoredPosition at the next layout rather than undone.
class RectTransform final : public Component {
    QV_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.f, 100.f};

    void visitFields(FieldVisitor& v) override;

    /// The element's rectangle in its own space (the pivot is the origin), from the last layout.
    Rect rect() const { return rect_; }
    Vec2 size() const { return {rect_.width, rect_.height}; }
    /// The rectangle's corners in world space (screen pixels under a canvas): bottom-left,
    /// top-left, top-right, bottom-right.
    std::array<Vec2, 4> worldCorners() const;
    /// The axis-aligned bounds of worldCorners().
    Rect worldRect() const;
    /// True when the world (screen) point lies inside the rectangle, rotation and scale included.
    bool containsWorldPoint(Vec2 point) const;

    /// Places this element inside parentRect (the parent's own-space rectangle) and writes the
    /// Transform. The canvas calls it down the hierarchy each frame.
    void layout(Rect parentRect);
    /// Lays out every descendant of parent that has a RectTransform, depth first. Children
    /// of an object without one are placed against an empty rectangle at its origin.
    static void layoutChildren(Transform& parent, Rect parentRect);
    /// Sets the rectangle directly (a canvas sizing itself to the screen).
    void setDrivenRect(Rect r) { rect_ = r; }

private:
    Rect rect_;
    Vec2 writtenLocal_;
    bool laidOut_ = false;
};

}  // namespace qv
