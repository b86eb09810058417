#pragma once

#include "platform/scene/Binding.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

/// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging on its
/// rectangle moves the value to the pointer; the fill rectangle stretches from the left edge
/// to the value and the handle sits on it (both by their anchors).
class Slider final : public Selectable {
    QV_COMPONENT(Slider)
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    /// Set in content ("onValueChanged"); they run before the listeners.
    std::vector<Binding> valueBindings;

    void visitFields(FieldVisitor& v) override;
    void start() override { showValue(); }

    float value() const { return value_; }
    /// Clamps (and rounds, with wholeNumbers) the value; the listeners run when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0 at minValue.
    float normalizedValue() const;

    void onPointerDown(const UiPointerEvent& e) override;
    void onDrag(const UiPointerEvent& e) override;

private:
    float constrain(float v) const;
    void moveTo(Vec2 screenPoint);
    void showValue();
    float value_ = 0.f;
};

}  // namespace qv
