#include "platform/ui/Selectable.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace qv {

void Selectable::visitFields(FieldVisitor& v) {
    field(v, "interactable", interactable);
    field(v, "targetGraphic", targetGraphic);
    field(v, "normalColor", normalColor);
    field(v, "pressedColor", pressedColor);
    field(v, "disabledColor", disabledColor);
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
    applyTint();
}

void Selectable::onDisable() {
    pressed_ = false;
    applyTint();
}

void Selectable::setInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    applyTint();
}

Color Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::applyTint() {
    if (Graphic* g = targetGraphic.get()) g->setTint(currentTint());
}

void Selectable::onPointerDown(const UiPointerEvent&) {
    pressed_ = isInteractable();
    applyTint();
}

void Selectable::onPointerUp(const UiPointerEvent&) {
    pressed_ = false;
    applyTint();
}

}  // namespace qv
