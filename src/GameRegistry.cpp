#include "GameRegistry.h"

#include "platform/content/PlatformRegistration.h"

void registerAllComponents(qv::ComponentRegistry& registry) {
    qv::registerPlatformComponents(registry);
    registerCoreComponents(registry);
    registerFlowComponents(registry);
    registerJellyComponents(registry);
    registerWorldComponents(registry);
    registerServicesComponents(registry);
    registerSoundComponents(registry);
}
