/*
 * On start it subscribes one listener to the button on its object, chosen by buttonType, which
 * forwards each click to GameManager. Changing buttonType after that has no effect, as the choice
 * is made once.
 */
#include "flow/ButtonMapper.h"

#include "flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "world/ScreenPoints.h"

void ButtonMapper::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "buttonType", buttonType, {"PAUSE", "UNPAUSE", "RESTART", "EXIT", "SHOWAD"});
}

void ButtonMapper::start() {
    // Kept as a weak handle, so a click after the manager is destroyed does nothing.
    qv::Handle<GameManager> manager = GameManager::Instance();
    auto* button = gameObject().getComponent<qv::Button>();
    if (!button) {
        qv::Log::error("[flow] ButtonMapper on \"" + name() + "\" has no button");
        return;
    }
    // The listeners below check this handle too, before they read the object's position.
    qv::Handle<qv::GameObject> self = &gameObject();
    switch (buttonType) {
        case ButtonTypes::PAUSE:
        case ButtonTypes::UNPAUSE:
            // Both toggle; neither forces a direction.
            button->onClick.addListener([manager] {
                if (manager) manager->PauseMethod();
            });
            break;
        case ButtonTypes::RESTART:
            button->onClick.addListener([manager, self] {
                // The position is read at the click, not at start, so a button that has moved
                // passes its current place to the scene change.
                if (manager && self) manager->RestartScene(worldPointOf(*self));
            });
            break;
        case ButtonTypes::EXIT:
            button->onClick.addListener([manager, self] {
                if (manager && self) manager->ExitGame(worldPointOf(*self));
            });
            break;
        case ButtonTypes::SHOWAD:
            button->onClick.addListener([manager] {
                if (manager) manager->showAd();
            });
            break;
    }
}
