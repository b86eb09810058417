#include "audio/VibrationToggle.h"

#include "audio/Vibration.h"
#include "core/CalmMode.h"
#include "core/SettingsKeys.h"
#include "platform/scene/GameObject.h"

void VibrationToggle::start() {
    thisToggle = gameObject().getComponent<qv::Toggle>();
    const bool on = readSetting(SettingsKeys::vibration) == 1;
    if (qv::Toggle* toggle = thisToggle.get()) toggle->setIsOnWithoutNotify(on);
    listen();
    ColorPct = on ? 1.f : 0.f;
    showColorPct();
    // Set up all the same: the calm toggle shows it again when calm mode ends.
    if (!Vibration::available() || CalmMode::on()) gameObject().setActive(false);
}

void VibrationToggle::OnValueChanged(bool isclick) {
    showState(isclick);
    writeSetting(SettingsKeys::vibration, isclick ? 1 : 0);
    qv::Settings::store().save();  // as the player set it, whatever ends the run
    if (isclick) Vibration::pulse(Vibration::landMilliseconds);  // what it feels like
}
