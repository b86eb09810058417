/*
 * Passes one registry through the platform's registration, then each game folder's; a folder
 * missing from this list would not have its classes registered here.
 */
#include "GameRegistry.h"

#include "platform/content/PlatformRegistration.h"

void registerAllComponents(qv::ComponentRegistry& registry) {
    qv::registerPlatformComponents(registry);
    registerCoreComponents(registry);
    registerFlowComponents(registry);
    registerJellyComponents(registry);
    registerWorldComponents(registry);
    registerSelectionComponents(registry);
    registerServicesComponents(registry);
    registerAudioComponents(registry);
    registerReplayComponents(registry);
}
