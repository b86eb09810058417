#pragma once

#include "platform/scene/Binding.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

/// A push button: a press and release on it calls the bindings set in content ("onClick"),
/// then the onClick listeners in the order they were added, when it is interactable.
class Button final : public Selectable {
    QV_COMPONENT(Button)
public:
    UiEvent<> onClick;
    std::vector<Binding> clickBindings;

    void visitFields(FieldVisitor& v) override;

    void onPointerClick(const UiPointerEvent& e) override;
    /// The click a pointer would give (the same interactable test), for code and tests.
    void click();
};

}  // namespace qv
