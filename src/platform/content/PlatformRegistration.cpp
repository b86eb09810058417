/*
 * Hands one registry to each engine area in turn, so a single call makes the engine's component
 * classes available.
 */
#include "platform/content/PlatformRegistration.h"

namespace qv {

void registerPlatformComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
    registerInputComponents(registry);
    registerAudioComponents(registry);
    registerServiceComponents(registry);
}

}  // namespace qv
