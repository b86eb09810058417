#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"
#include "world/BackgroundScroll.h"
#include "world/BackgroundSwitcher.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"
#include "world/PoolManager.h"
#include "world/RecycleAfter.h"
#include "world/Themer.h"
#include "world/cameraFollow.h"
#include "world/displayEffect.h"
#include "world/point.h"

void registerWorldComponents(qv::ComponentRegistry& registry) {
    registry.add<LevelMaker>();
    registry.add<cameraFollow>();
    registry.add<PointManager>();
    registry.add<point>();
    registry.add<PoolManager>();
    registry.add<RecycleAfter>();
    registry.add<displayEffect>().bindable("SpawnEffect", &displayEffect::SpawnEffect);
    registry.add<Themer>();
    registry.add<BackgroundScroll>();
    registry.add<BackgroundSwitcher>();
}
