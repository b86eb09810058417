/*
 * Ties a toggle to the stored Record setting: start shows the stored value, and each change is
 * tinted, written and saved at once.
 */
#include "audio/RecordToggleScript.h"

#include "core/SettingsKeys.h"
#include "platform/scene/GameObject.h"

void RecordToggleScript::start() {
    thisToggle = gameObject().getComponent<qv::Toggle>();
    qv::Toggle* toggle = thisToggle.get();
    if (qv::Settings::store().hasKey(SettingsKeys::Record.name)) {
        if (toggle) toggle->setIsOnWithoutNotify(readSetting(SettingsKeys::Record) == 1);
    } else {
        if (toggle) toggle->setIsOnWithoutNotify(true);
        // The default is stored here so that the read below finds 1 and the tint starts at
        // OnColor.
        writeSetting(SettingsKeys::Record, 1);
    }
    listen();
    ColorPct = static_cast<float>(readSetting(SettingsKeys::Record));
    showColorPct();
}

void RecordToggleScript::OnValueChanged(bool isclick) {
    showState(isclick);
    writeSetting(SettingsKeys::Record, isclick ? 1 : 0);
    qv::Settings::store().save();  // as the player set it, whatever ends the run
}
