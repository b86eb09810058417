#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"

/// Plays its clip on the effects channel whenever the button or toggle on its object is
/// clicked, so every control answers the finger.
class ClickSound final : public qv::Component {
    QV_COMPONENT(ClickSound)
public:
    qv::AssetRef<qv::AudioClip> clip;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void Play();
};
