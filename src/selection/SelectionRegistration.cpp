/*
 * Registers the selection screen's components by type; ArrangePlayers also declares the resources
 * it loads, and TouchArea offers its buy and select actions for binding by name.
 */
#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"
#include "selection/ArrangePlayers.h"
#include "selection/PlayerDataManager.h"
#include "selection/TouchArea.h"
#include "selection/WornFlagBadge.h"

void registerSelectionComponents(qv::ComponentRegistry& registry) {
    registry.add<ArrangePlayers>().reads("PlayerPrefab").reads("flag-png-square-xs/");
    registry.add<PlayerDataManager>();
    registry.add<WornFlagBadge>();
    registry.add<TouchArea>().bindable("BuyAction", &TouchArea::BuyAction).bindable("SelectAction", &TouchArea::SelectAction);
}
