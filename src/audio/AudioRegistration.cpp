/*
 * Adds the concrete audio and settings components to the registry passed in, one call per type.
 * ToggleTint has no entry of its own: its OnValueChanged is pure virtual, so objects can be made
 * just from the toggles derived from it.
 */
#include "GameRegistry.h"

#include "audio/AudioToggle.h"
#include "audio/CalmModeToggle.h"
#include "audio/ClickSound.h"
#include "audio/MusicController.h"
#include "audio/MusicManager.h"
#include "audio/RecordToggleScript.h"
#include "audio/ResetPlayerPrefs.h"
#include "audio/SettingsToggleScript.h"
#include "audio/SoundManager.h"
#include "audio/VibrationToggle.h"
#include "platform/content/ComponentRegistry.h"

void registerAudioComponents(qv::ComponentRegistry& registry) {
    registry.add<MusicManager>();
    registry.add<SoundManager>();
    registry.add<MusicController>();
    registry.add<AudioToggle>();
    registry.add<RecordToggleScript>();
    registry.add<SettingsToggleScript>();
    registry.add<ResetPlayerPrefs>();
    registry.add<ClickSound>();
    registry.add<VibrationToggle>();
    registry.add<CalmModeToggle>();
}
