/*
 * Fills a component registry with the platform's own classes by calling the register function of
 * each engine area.
 */
#include "platform/content/PlatformRegistration.h"

namespace qv {

void registerPlatformComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
    registerInputComponents(registry);
    registerPlatformAudioComponents(registry);
    registerPlatformServicesComponents(registry);
}

}  // namespace qv
