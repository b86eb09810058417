/*
 * Maps a pointer position to a value in a range and shows that value by moving anchors. A press or
 * drag goes through moveTo() to setValue(), which constrains and stores the value, updates the
 * fill and handle through showValue(), then tells the bindings and the listeners. The moved
 * anchors take effect at the next layout.
 */
#include "platform/ui/Slider.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace qv {

void Slider::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "minValue", minValue);
    field(v, "maxValue", maxValue);
    field(v, "wholeNumbers", wholeNumbers);
    field(v, "value", value_);
    field(v, "fillRect", fillRect);
    field(v, "handleRect", handleRect);
    field(v, "onValueChanged", valueBindings, BindingArg::Float);
}

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = mathf::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compared after constraining, so dragging on past an end tells nobody again.
    if (value_ == before) return;
    BindingValue value = value_;
    invokeAll(valueBindings, &value);
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    showValue();
}

float Slider::normalizedValue() const {
    if (mathf::approximately(minValue, maxValue)) return 0.f;
    // A reversed range works as well: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return mathf::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::showValue() {
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.f;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

void Slider::moveTo(Vec2 screenPoint) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt || !isInteractable()) return;
    Rect r = rt->rect();
    if (r.width <= 0.f) return;
    float localX = transform().inverseTransformPoint({screenPoint.x, screenPoint.y, 0.f}).x;
    // With a rectangle 200 wide from x = -100, a pointer at 50 is 0.75 of the way, or 7.5 in a
    // range of 0 to 10.
    setValue(mathf::lerp(minValue, maxValue, (localX - r.x) / r.width));
}

void Slider::onPointerDown(const UiPointerEvent& e) {
    Selectable::onPointerDown(e);
    moveTo(e.position);
}

void Slider::onDrag(const UiPointerEvent& e) { moveTo(e.position); }

}  // namespace qv
