#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"

void registerFlowComponents(qv::ComponentRegistry& registry) {
    (void)registry;
}
