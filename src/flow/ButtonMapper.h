#pragma once

#include "platform/scene/Component.h"

/// Binds the button on its object to one game action.
class ButtonMapper : public qv::Component {
    QV_COMPONENT(ButtonMapper)
public:
    enum class ButtonTypes : int { PAUSE, UNPAUSE, RESTART, EXIT, SHOWAD };

    ButtonTypes buttonType = ButtonTypes::PAUSE;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
};
