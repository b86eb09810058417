#pragma once

#include "platform/scene/Component.h"

#include <string>

/// Moves on to a named scene as soon as its own scene starts, under the cover that is already
/// closed (a scene that only does its work on start, such as wiping the stored settings).
class ChangeSceneOnStart : public qv::Component {
    QV_COMPONENT(ChangeSceneOnStart)
public:
    std::string SceneName;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
};
