#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace qv {

/// The element's place and size (and its label's font size, when above 0) on a compact
/// canvas, in place of its RectTransform's own. A phone laid out in its independent pixels
/// leaves a canvas of about 1333 × 750 reference pixels where a desktop window has 1920 × 1080:
/// panels drawn for the desktop would run off it, and shrinking them would shrink their
/// controls below a finger. Elements without one keep their rectangle on every canvas.
///
/// The canvas switches its elements when it turns compact or back; the values the element had
/// are kept and restored, so an animation that moves the element goes on from them.
class CompactRect final : public Component {
    QV_COMPONENT(CompactRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.f, 100.f};
    int fontSize = 0;  // reference pixels; 0 keeps the label's own

    void visitFields(FieldVisitor& v) override;
    /// An element made after its canvas turned compact takes its compact place at once.
    void start() override;
    /// Puts the element in its compact place, or back in its own; nothing when already there.
    void apply(bool compact);

private:
    struct Place {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        int fontSize = 0;
    };
    Place current() const;
    void put(const Place& place);

    Place own_;
    bool compact_ = false;
};

}  // namespace qv
