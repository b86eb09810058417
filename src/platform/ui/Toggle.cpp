/*
 * Keeps an on/off state and its graphic in step, and tells listeners of changes made through
 * setIsOn.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"

namespace qv {

void Toggle::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "isOn", isOn_);
    field(v, "graphic", graphic);
    field(v, "onValueChanged", valueBindings, BindingArg::Bool);
}

void Toggle::awake() {
    Selectable::awake();
    // Loaded fields set isOn_ directly, so the graphic is matched to it here.
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before the listeners run, so they read the new value from isOn().
    setIsOnWithoutNotify(on);
    BindingValue value = on;
    invokeAll(valueBindings, &value);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::onPointerClick(const UiPointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace qv
