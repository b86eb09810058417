#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toggle.h"

/// Opens and closes a panel with a toggle: the state goes to the animator's "isOn", and the
/// two objects swap (onGO shows while off, offGO while on).
class SettingsToggleScript final : public qv::Component {
    QV_COMPONENT(SettingsToggleScript)
public:
    qv::Handle<qv::Animator> thisAnim;
    qv::Handle<qv::GameObject> onGO;
    qv::Handle<qv::GameObject> offGO;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void OnValueChanged(bool isclick);

private:
    qv::Handle<qv::Toggle> thisToggle;
};
