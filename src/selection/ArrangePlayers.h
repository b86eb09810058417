#pragma once

#include "jelly/JellyObjectCollision_Custom.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

#include <vector>

/// Builds the selection screen's row: one live jelly per texture in "flag-png-square-xs/",
/// in file-name order (the order the resource folder lists them), XDistance apart from x 0.
/// The i-th player needs a record of 10 × (i + 1) metres. The jellies cannot be flung here,
/// and raise no dust for their first second, while they drop onto the ground.
class ArrangePlayers final : public qv::Component {
    QV_COMPONENT(ArrangePlayers)
public:
    float XDistance = 2.f;
    std::vector<qv::Handle<JellyObjectCollision_Custom>> JOCCs;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    /// Switches the row's collision particles back on; invoked by name a second after the build.
    void enableJOCC();

private:
    const qv::GameObject* pfPlayer = nullptr;
};
