/*
 * Turns a control's interactable flag, press and hover into a tint and a grey look on its
 * graphics. Pointer callbacks, disabling and setInteractable change the flags and then call
 * applyTint, which picks the colour through currentTint. Greying also reaches the subtree, but
 * stops at nested controls.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace qv {

void Selectable::visitFields(FieldVisitor& v) {
    field(v, "interactable", interactable);
    field(v, "targetGraphic", targetGraphic);
    field(v, "normalColor", normalColor);
    field(v, "highlightedColor", highlightedColor);
    field(v, "pressedColor", pressedColor);
    field(v, "disabledColor", disabledColor);
    field(v, "greyWhenDisabled", greyWhenDisabled);
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
    applyTint();
}

void Selectable::onDisable() {
    pressed_ = false;
    hovered_ = false;
    applyTint();
}

void Selectable::setInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    applyTint();
}

// The order ranks the states: disabled beats pressed, and pressed beats hovered, so a held control
// under the mouse shows pressedColor.
Color Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    return hovered_ ? highlightedColor : normalColor;
}

namespace {

/// Greys the graphics of a control's own subtree; a control nested inside keeps its own look.
void setGreyedBelow(Transform& t, bool on) {
    for (Transform* child : t.children()) {
        GameObject& o = child->gameObject();
        // Skips the nested control together with everything under it, since the recursion is not
        // reached.
        if (o.getComponent<Selectable>()) continue;
        for (Graphic* g : o.getComponents<Graphic>()) g->setGreyed(on);
        setGreyedBelow(*child, on);
    }
}

}  // namespace

void Selectable::applyTint() {
    const bool greyed = !interactable && greyWhenDisabled;
    // Runs on each call, not just on a change: the target can be a graphic that the subtree walk
    // below does not reach.
    if (Graphic* g = targetGraphic.get()) {
        g->setTint(currentTint());
        g->setGreyed(greyed);
    }
    // Walking the subtree only on a change keeps the per-frame refresh cheap.
    if (shownGreyed_ != greyed) {
        shownGreyed_ = greyed;
        for (Graphic* g : gameObject().getComponents<Graphic>()) g->setGreyed(shownGreyed_);
        setGreyedBelow(transform(), shownGreyed_);
    }
}

void Selectable::onPointerDown(const UiPointerEvent&) {
    // A press on a control out of use still arrives here, but leaves pressed_ false.
    pressed_ = isInteractable();
    applyTint();
}

void Selectable::onPointerUp(const UiPointerEvent&) {
    pressed_ = false;
    applyTint();
}

void Selectable::onPointerEnter() {
    hovered_ = true;
    applyTint();
}

void Selectable::onPointerExit() {
    hovered_ = false;
    applyTint();
}

}  // namespace qv
