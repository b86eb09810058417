/*
 * Adds the replay component types to the registry it is given; a new one needs its own line here
 * to be registered.
 */
#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"
#include "replay/DailyButton.h"
#include "replay/GhostJelly.h"
#include "replay/GhostToggle.h"
#include "replay/RunButton.h"
#include "replay/RunKeeper.h"

void registerReplayComponents(qv::ComponentRegistry& registry) {
    registry.add<DailyButton>();
    registry.add<GhostJelly>();
    registry.add<GhostToggle>();
    registry.add<RunButton>();
    registry.add<RunKeeper>();
}
