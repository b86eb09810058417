/*
 * Makes the flow components known to the registry by type. GameManager and SceneSwitcher also bind
 * one method each under a text name.
 */
#include "GameRegistry.h"

#include "flow/ButtonMapper.h"
#include "flow/ChangeSceneOnStart.h"
#include "flow/DistanceLabel.h"
#include "flow/GameManager.h"
#include "flow/GoToSceneButton.h"
#include "flow/QuitPrompt.h"
#include "flow/RecordFlag.h"
#include "flow/SceneSwitcher.h"
#include "platform/content/ComponentRegistry.h"

void registerFlowComponents(qv::ComponentRegistry& registry) {
    // RestartScene is overloaded, with and without a position; the parameter type of bindable
    // decides which one is taken.
    registry.add<GameManager>().bindable("RestartScene", &GameManager::RestartScene);
    registry.add<ButtonMapper>();
    registry.add<SceneSwitcher>().bindable("ResetScene", &SceneSwitcher::ResetScene);
    registry.add<GoToSceneButton>();
    registry.add<DistanceLabel>();
    registry.add<ChangeSceneOnStart>();
    registry.add<QuitPrompt>();
    registry.add<RecordFlag>();
}
