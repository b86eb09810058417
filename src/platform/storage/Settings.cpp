/*
 * Finds the settings store afresh on each call, so one provided later takes over from the
 * in-memory fallback, whose values are not carried across.
 */
#include "platform/storage/Settings.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/SettingsStore.h"

namespace qv::Settings {

SettingsStore& store() {
    if (SettingsStore* provided = Engine::find<SettingsStore>()) return *provided;
    static SettingsStore inMemory = [] {
        Log::error("[storage] no settings store installed; values are kept in memory only");
        return SettingsStore();
    }();
    return inMemory;
}

}  // namespace qv::Settings
