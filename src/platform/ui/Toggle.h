#pragma once

#include "platform/scene/Binding.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

/// An on/off switch: a click flips it. Its graphic (a check mark, a knob) is shown while on.
/// The bindings set in content ("onValueChanged") and then onValueChanged run with the new state whenever the state changes through setIsOn, so
/// code that sets the initial state before subscribing hears nothing of it.
class Toggle final : public Selectable {
    QV_COMPONENT(Toggle)
public:
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;
    std::vector<Binding> valueBindings;

    void visitFields(FieldVisitor& v) override;
    void awake() override;

    bool isOn() const { return isOn_; }
    /// Changes the state; the listeners run when it differs from the current one.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void onPointerClick(const UiPointerEvent& e) override;

private:
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace qv
