/*
 * Ties the Button on the same object to the game centre singleton; an object without a Button
 * simply gets no listener.
 */
#include "services/LeaderBoardButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "services/iOSGameCenter.h"

void LeaderBoardButton::awake() {
    if (auto* button = gameObject().getComponent<qv::Button>()) button->onClick.addListener([this] { OnPress(); });
}

void LeaderBoardButton::OnPress() { iOSGameCenter::Instance()->ShowLeaderboards(); }
