#include "platform/ui/Button.h"

namespace qv {

void Button::onPointerClick(const UiPointerEvent&) { click(); }

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

}  // namespace qv
