#pragma once

#include "audio/ToggleTint.h"

/// Switches the stored "ghosts" setting (1 on, the default; 0 off): whether a game on a level
/// with a kept run races its ghost. Tinted like the other settings toggles; stored at once.
class GhostToggle final : public ToggleTint {
    QV_COMPONENT(GhostToggle)
public:
    void start() override;
    void OnValueChanged(bool isclick) override;
};
