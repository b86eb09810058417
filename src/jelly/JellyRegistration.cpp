#include "GameRegistry.h"

#include "jelly/JellyObject.h"
#include "platform/content/ComponentRegistry.h"

void registerJellyComponents(qv::ComponentRegistry& registry) {
    registry.add<JellyObject>();
    registry.add<JellyObject::thisPropagateCollisions>();
}
