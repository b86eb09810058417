#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"
#include "services/AdmobManager.h"
#include "services/LeaderBoardButton.h"
#include "services/ShareButton.h"
#include "services/iOSGameCenter.h"

void registerServicesComponents(qv::ComponentRegistry& registry) {
    registry.add<AdmobManager>();
    registry.add<iOSGameCenter>();
    registry.add<LeaderBoardButton>();
    registry.add<ShareButton>();
}
