/*
 * Wipes the whole settings store once on start, unless the scene data sets clearPlayerPrefs to
 * false.
 */
#include "audio/ResetPlayerPrefs.h"

#include "platform/scene/Fields.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"

void ResetPlayerPrefs::visitFields(qv::FieldVisitor& v) { qv::field(v, "clearPlayerPrefs", clearPlayerPrefs); }

void ResetPlayerPrefs::start() {
    if (clearPlayerPrefs) qv::Settings::store().deleteAll();
}
