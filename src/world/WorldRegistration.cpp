/*
 * Adds the world component types to the registry it is handed, one add call per type. A new
 * component needs its header included above as well as its own line in the list; plain helpers
 * such as ObjectPool are not components and so have no line.
 */
#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"
#include "world/BackgroundScroll.h"
#include "world/BackgroundSwitcher.h"
#include "world/AlignWithUIObject.h"
#include "world/AlterPosition.h"
#include "world/AlterPosition_float.h"
#include "world/LevelMaker.h"
#include "world/MoveableObject.h"
#include "world/ParticleManipulator.h"
#include "world/PhoneFraming.h"
#include "world/PointManager.h"
#include "world/PoolManager.h"
#include "world/RecycleAfter.h"
#include "world/RotateObject.h"
#include "world/Themer.h"
#include "world/cameraFollow.h"
#include "world/platformerHazardManager.h"
#include "world/displayEffect.h"
#include "world/point.h"

void registerWorldComponents(qv::ComponentRegistry& registry) {
    registry.add<LevelMaker>();
    registry.add<cameraFollow>();
    registry.add<PointManager>();
    registry.add<point>();
    registry.add<PoolManager>();
    registry.add<RecycleAfter>();
    // This also ties a text name to the member function. The string is separate from the C++
    // identifier, so renaming the method leaves the registered name as it was.
    registry.add<displayEffect>().bindable("SpawnEffect", &displayEffect::SpawnEffect);
    registry.add<Themer>();
    registry.add<BackgroundScroll>();
    registry.add<BackgroundSwitcher>();
    registry.add<MoveableObject>();
    registry.add<RotateObject>();
    registry.add<AlterPosition>();
    registry.add<AlterPosition_float>();
    registry.add<platformerHazardManager>();
    registry.add<ParticleManipulator>();
    registry.add<AlignWithUIObject>();
    registry.add<PhoneFraming>();
}
