#pragma once

#include "platform/scene/Component.h"

/// Behind the leaderboard button of the menus: opens the service's board screen. Scenes
/// cannot name a method to call, so it binds the button on its own object at creation.
class LeaderBoardButton : public qv::Component {
    QV_COMPONENT(LeaderBoardButton)
public:
    void awake() override;
    void OnPress();
};
