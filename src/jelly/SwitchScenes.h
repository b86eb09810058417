#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace JellyObjectDemo {

/// A demonstration scene's button that loads another scene by build index, at once and
/// without the scene switcher's cover. The button of the running scene is greyed out.
class SwitchScenes : public qv::Component {
    QV_COMPONENT(SwitchScenes)
public:
    int sceneNum = 0;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void Press();
};

}  // namespace JellyObjectDemo
