#include "audio/AudioToggle.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"

void AudioToggle::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "AudioType", AudioType, {"Music", "Sound"});
    ToggleTint::visitFields(v);
}

void AudioToggle::start() {
    if (AudioType == AudioTypes::Music) {
        audioManager = static_cast<AudioManager*>(MusicManager::Instance());
    } else {
        audioManager = static_cast<AudioManager*>(SoundManager::Instance());
    }
    thisToggle = gameObject().getComponent<qv::Toggle>();
    // Without a channel the toggle shows as on.
    int muted = audioManager ? audioManager->isMute() : 0;
    // Set before listening, so showing the stored state does not switch the channel again.
    if (qv::Toggle* toggle = thisToggle.get()) toggle->setIsOnWithoutNotify(muted != 1);
    listen();
    // Muted 1 gives 0, unmuted 0 gives 1.
    ColorPct = static_cast<float>(1 - muted);
    showColorPct();
}

void AudioToggle::OnValueChanged(bool isclick) {
    if (AudioManager* channel = audioManager.get()) channel->Mute(!isclick);
    // Kept at once: a closed tab or a crash before the next scene change would bring the
    // sound back.
    qv::Settings::store().save();
    showState(isclick);
}
