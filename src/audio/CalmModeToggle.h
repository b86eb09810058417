#pragma once

#include "audio/ToggleTint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

/// Switches calm mode (stored as "calmMode" the moment it changes), tinted and worded like the
/// other settings toggles. Calm mode does not buzz, so the vibration toggle goes while it is on.
class CalmModeToggle final : public ToggleTint {
    QV_COMPONENT(CalmModeToggle)
public:
    /// The card's vibration toggle, hidden while calm mode is on.
    qv::Handle<qv::GameObject> vibrationToggle;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void OnValueChanged(bool isclick) override;
};
