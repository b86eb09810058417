#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"

#include <string>

/// Shows a pooled effect at this object's place, with its sound, when told to (an animation
/// event or a control).
class displayEffect : public qv::Component {
    QV_COMPONENT(displayEffect)
public:
    std::string EffectName;
    qv::AssetRef<qv::AudioClip> SoundEffect;

    void visitFields(qv::FieldVisitor& v) override;
    void SpawnEffect();
};
