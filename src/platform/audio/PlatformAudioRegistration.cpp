#include "platform/content/PlatformRegistration.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace qv {

namespace {
// The longest effect in the game lasts under a second; tracks run for many seconds.
constexpr float kEffectSeconds = 5.f;
}  // namespace

void registerPlatformAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>();
    AssetLoaders::add<AudioClip>(
        [](const std::string& file, const std::string& resourcePath) {
            std::shared_ptr<AudioClip> clip = AudioClip::loadFile(file, resourcePath);
            // Clips load with the scene that uses them, under the cover: a short one is a sound
            // effect, decoded from here on so that its first play mixes at once instead of
            // decoding inside that frame. A track streams and is never decoded whole.
            Engine* engine = Engine::current();
            AudioDevice* device = engine ? engine->service<AudioDevice>() : nullptr;
            if (clip && device && clip->length() <= kEffectSeconds) device->prepareVoice(*clip);
            return clip;
        },
        {".ogg", ".wav"});
}

}  // namespace qv
