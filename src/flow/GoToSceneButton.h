#pragma once

#include "platform/scene/Component.h"

#include <string>

/// A button that changes to a named scene through the scene switcher, the cover growing
/// from the button.
class GoToSceneButton : public qv::Component {
    QV_COMPONENT(GoToSceneButton)
public:
    std::string SceneName;
    bool useWorldToScreenPoint = true;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void ClickButton();
};
