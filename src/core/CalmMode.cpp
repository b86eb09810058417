/*
 * Keeps calm mode in the settings store and thins particle bursts by it, caching nothing, so a
 * switch affects the next burst.
 */
#include "core/CalmMode.h"

#include "core/SettingsKeys.h"
#include "platform/render/Screen.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace CalmMode {

// Any stored value but 1 reads as off.
bool on() { return readSetting(SettingsKeys::calmMode, qv::Screen::prefersReducedMotion() ? 1 : 0) == 1; }

void set(bool calm) {
    writeSetting(SettingsKeys::calmMode, calm ? 1 : 0);
    qv::Settings::store().save();
}

int particles(int count) {
    if (count <= 0 || !on()) return count;
    // 20 becomes 7; 1 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * particleShare)));
}

}  // namespace CalmMode
