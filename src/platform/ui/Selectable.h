#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace qv {

/// Base of the controls (button, toggle, slider): the interactable flag and the tint its
/// target graphic shows for the normal, hovered (lighter), pressed (darker) and disabled looks. A control that is not
/// interactable is drawn greyed (its target and the graphics inside it, such as its label,
/// lose their colour) and still catches the pointer (a greyed button is not a hole to the
/// world), but does nothing with it. The target defaults to the graphic on the control's own object.
/// With greyWhenDisabled off it keeps its colours and shows only the disabled tint: a row of
/// tabs draws the one that is open that way, chosen rather than out of use.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::white();
    /// Under the mouse; above 1 lightens (see Graphic::drawColor).
    Color highlightedColor{1.2f, 1.2f, 1.2f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.85f, 0.85f, 0.85f, 1.f};
    bool greyWhenDisabled = true;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override { applyTint(); }
    void onDisable() override;
    /// Keeps the tint in step with `interactable`, which code may set directly at any time.
    void lateUpdate() override { applyTint(); }

    void setInteractable(bool on);
    /// Interactable, active and enabled: the state in which the control reacts.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    /// The tint for the current state, laid over the target graphic.
    Color currentTint() const;

    void onPointerDown(const UiPointerEvent& e) override;
    void onPointerUp(const UiPointerEvent& e) override;
    void onPointerEnter() override;
    void onPointerExit() override;

protected:
    void applyTint();

private:
    bool pressed_ = false;
    bool hovered_ = false;
    bool shownGreyed_ = false;
};

}  // namespace qv
