/*
 * Registers nothing; the cast only marks the parameter as used.
 */
#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"

void registerCoreComponents(qv::ComponentRegistry& registry) {
    (void)registry;
}
