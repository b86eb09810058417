#include "audio/SoundManager.h"

#include "core/SettingsKeys.h"
#include "platform/scene/Log.h"

void SoundManager::awake() {
    singletonAwake();
    key = SettingsKeys::soundChannel;
    audioManagerAwake();
    audioSource->playOnAwake = false;
    audioSource->loop = false;
}

void SoundManager::playSound(const std::shared_ptr<qv::AudioClip>& audioClip, float volumeScale) {
    // A caller without its clip (unset in the scene) has nothing to name or play.
    if (!audioClip) return;
    qv::Log::info("playSound: " + audioClip->name());
    audioSource->playOneShot(audioClip, volumeScale);
}
