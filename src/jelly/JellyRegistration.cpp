#include "GameRegistry.h"

#include "jelly/JellyObject.h"
#include "jelly/JellyObjectCollision.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/JellyObjectSticky.h"
#include "jelly/JellyPressure.h"
#include "jelly/TouchOnUI.h"
#include "platform/content/ComponentRegistry.h"

void registerJellyComponents(qv::ComponentRegistry& registry) {
    registry.add<JellyObject>();
    registry.add<JellyObject::thisPropagateCollisions>();
    registry.add<JellyObjectPuller>();
    registry.add<TouchOnUI>();
    registry.add<JellyObjectSticky>();
    registry.add<JellyObjectCollision_Custom>();
    registry.add<JellyObjectCollision>();
    registry.add<JellyPressure>();
}
