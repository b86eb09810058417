/*
 * Keeps a plain pointer to the installed store, without owning it, and falls back to one in
 * memory.
 */
#include "platform/storage/Settings.h"

#include "platform/scene/Log.h"
#include "platform/storage/SettingsStore.h"

namespace qv::Settings {

namespace {
SettingsStore* installed = nullptr;
}

SettingsStore& store() {
    if (installed) return *installed;
    // The initializer runs on the first fallback only, hence a single log line.
    static SettingsStore inMemory = [] {
        Log::error("[storage] no settings store installed; values are kept in memory only");
        return SettingsStore();
    }();
    return inMemory;
}

void install(SettingsStore* s) { installed = s; }

}  // namespace qv::Settings
