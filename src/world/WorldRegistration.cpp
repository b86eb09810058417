#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"

void registerWorldComponents(qv::ComponentRegistry& registry) {
    (void)registry;
}
