#pragma once

#include "audio/AudioManager.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/SettingsKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "support/EngineFixture.h"

#include <string>

/// An engine with stored settings kept in memory, where the channels are made by hand.
class AudioFixture : public EngineFixture {
protected:
    AudioFixture() { engine().provide<qv::SettingsStore>(&store); }

    /// A channel of that kind on a new object (its creation steps run at once).
    AudioManager* makeChannel(const std::string& channelKey) {
        qv::GameObject* object = qv::GameObject::create(channelKey + "Manager");
        if (channelKey == SettingsKeys::musicChannel) return object->addComponent<MusicManager>();
        return object->addComponent<SoundManager>();
    }
    /// The volume the channel's player is set to now.
    static float heard(const AudioManager& channel) { return channel.player()->volume(); }

    qv::SettingsStore store;
};
