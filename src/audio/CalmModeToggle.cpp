/*
 * Ties a toggle to CalmMode: start shows the current mode before listening, and later changes are
 * written back.
 */
#include "audio/CalmModeToggle.h"

#include "audio/Vibration.h"
#include "core/CalmMode.h"
#include "platform/scene/Fields.h"

void CalmModeToggle::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "vibrationToggle", vibrationToggle);
    ToggleTint::visitFields(v);
}

void CalmModeToggle::start() {
    thisToggle = gameObject().getComponent<qv::Toggle>();
    const bool on = CalmMode::on();
    if (qv::Toggle* toggle = thisToggle.get()) toggle->setIsOnWithoutNotify(on);
    listen();
    ColorPct = on ? 1.f : 0.f;
    showColorPct();
}

void CalmModeToggle::OnValueChanged(bool isclick) {
    showState(isclick);
    CalmMode::set(isclick);
    // Leaving calm mode brings the vibration toggle back only where the platform can buzz;
    // elsewhere it stays hidden.
    if (qv::GameObject* vibration = vibrationToggle.get()) vibration->setActive(!isclick && Vibration::available());
}
