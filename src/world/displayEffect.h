#pragma once

#include "platform/scene/Component.h"

#include <string>

/// Shows a pooled effect at this object's place when told to (an animation event or a control).
class displayEffect : public qv::Component {
    QV_COMPONENT(displayEffect)
public:
    std::string EffectName;

    void visitFields(qv::FieldVisitor& v) override;
    void SpawnEffect();
};
