/*
 * awake claims the singleton, then sets the channel key and looping; newTrack swaps the clip
 * before playing it.
 */
#include "audio/MusicManager.h"

#include "core/SettingsKeys.h"

void MusicManager::awake() {
    singletonAwake();
    key = SettingsKeys::musicChannel;
    audioManagerAwake();
    audioSource->playOnAwake = false;
    audioSource->loop = true;
}

void MusicManager::newTrack(const std::shared_ptr<qv::AudioClip>& Track) {
    audioSource->setClip(Track);
    audioSource->play();
}
