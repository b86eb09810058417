/*
 * Shows the stored setting on the toggle as it starts, then writes each change back and saves it.
 */
#include "replay/GhostToggle.h"

#include "core/SettingsKeys.h"
#include "platform/scene/GameObject.h"

void GhostToggle::start() {
    thisToggle = gameObject().getComponent<qv::Toggle>();
    const bool on = readSetting(SettingsKeys::ghosts) == 1;
    // Set before listen() and without notifying, so restoring the state is not handled as a
    // change.
    if (qv::Toggle* toggle = thisToggle.get()) toggle->setIsOnWithoutNotify(on);
    listen();
    ColorPct = on ? 1.f : 0.f;
    showColorPct();
}

void GhostToggle::OnValueChanged(bool isclick) {
    showState(isclick);
    writeSetting(SettingsKeys::ghosts, isclick ? 1 : 0);
    qv::Settings::store().save();  // as the player set it, whatever ends the run
}
