#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"

void registerJellyComponents(qv::ComponentRegistry& registry) {
    (void)registry;
}
