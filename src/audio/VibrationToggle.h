#pragma once

#include "audio/ToggleTint.h"

/// Switches the stored "vibration" setting (1 on, the default; 0 off), tinted like the other
/// settings toggles. Where the platform cannot buzz, or in calm mode (which never buzzes), it
/// hides itself: no control that does nothing.
class VibrationToggle final : public ToggleTint {
    QV_COMPONENT(VibrationToggle)
public:
    void start() override;
    void OnValueChanged(bool isclick) override;
};
