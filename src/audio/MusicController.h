#pragma once

#include "audio/MusicManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

/// Starts its scene's track on the music channel and fades the music to the scene's level.
class MusicController final : public qv::Component {
    QV_COMPONENT(MusicController)
public:
    qv::AssetRef<qv::AudioClip> MusicClip;
    /// The level the music fades to when the scene starts, 0..1.
    float Volume = 1.f;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;

private:
    qv::Handle<MusicManager> MM;
};
