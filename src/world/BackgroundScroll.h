#pragma once

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

/// On the background: slides its picture by the object's x, a whole picture width every
/// `scale` world units, so the far scenery drifts slower than the level.
class BackgroundScroll : public qv::Component {
    QV_COMPONENT(BackgroundScroll)
public:
    float scale = 100.f;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void fixedUpdate() override;

private:
    qv::Material* mat = nullptr;
};
