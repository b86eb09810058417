#include "platform/content/PlatformRegistration.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"

namespace qv {

void registerPlatformAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>();
    AssetLoaders::add<AudioClip>(&AudioClip::loadFile, {".ogg", ".wav"});
}

}  // namespace qv
