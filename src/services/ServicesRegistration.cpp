/*
 * Tells the component registry which service components exist and, for two of them, which methods
 * scenes may call by name.
 */
#include "GameRegistry.h"

#include "platform/content/ComponentRegistry.h"
#include "services/AdmobManager.h"
#include "services/LeaderBoardButton.h"
#include "services/ShareButton.h"
#include "services/iOSGameCenter.h"

void registerServicesComponents(qv::ComponentRegistry& registry) {
    // The banner's controls have no callers in code; scenes may bind them.
    registry.add<AdmobManager>()
        .bindable("HideBanner", &AdmobManager::HideBanner)
        .bindable("ShowBanner", &AdmobManager::ShowBanner)
        .bindable("GameOver", &AdmobManager::GameOver);
    registry.add<iOSGameCenter>();
    // Nothing is bindable here because the component adds its own listener when it wakes.
    registry.add<LeaderBoardButton>();
    // This button adds no press listener in code, so the scene has to bind the method by this
    // name.
    registry.add<ShareButton>().bindable("OnPress", &ShareButton::OnPress);
}
