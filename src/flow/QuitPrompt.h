#pragma once

#include "platform/scene/Component.h"

/// On the main menu: Escape (a phone's back button) asks whether to leave the game, on a card
/// with "Quit" and "Stay"; Escape again, or Stay, keeps playing.
class QuitPrompt final : public qv::Component {
    QV_COMPONENT(QuitPrompt)
public:
    static constexpr const char* kObjectName = "QuitPrompt";

    void awake() override;
    /// Opens the card (again, if it is open).
    void ask();
};
