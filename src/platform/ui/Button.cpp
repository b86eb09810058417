/*
 * Sends pointer clicks and clicks from code through one method, so both meet the same interactable
 * test before any handler runs.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Fields.h"

namespace qv {

void Button::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "onClick", clickBindings, BindingArg::None);
}

void Button::onPointerClick(const UiPointerEvent&) { click(); }

void Button::click() {
    if (!isInteractable()) return;
    invokeAll(clickBindings);
    onClick.invoke();
}

}  // namespace qv
