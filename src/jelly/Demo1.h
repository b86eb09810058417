#pragma once

#include "jelly/JellyObjectCollision.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/JellyObjectSticky.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

/// The fling demonstration: a slider for the slingshot's force and toggles for sticking and
/// for pulling only on the ground or while stuck.
class Demo1 : public qv::Component {
    QV_COMPONENT(Demo1)
public:
    qv::Handle<JellyObjectPuller> JOP;
    qv::Handle<JellyObjectSticky> JOS;
    /// Set in the scene; nothing reads it.
    qv::Handle<JellyObjectCollision> JOC;
    qv::Handle<qv::Slider> ForceSlider;
    qv::Handle<qv::Toggle> StickyToggle;
    qv::Handle<qv::Toggle> AOOGToggle;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;

    void UpdateForce();
    void UpdateSticky();
    void UpdateAOOG();
};
