#pragma once

#include "audio/ToggleTint.h"

/// Keeps the stored "Record" setting (1 on, 0 off) and shows it like the audio toggles.
class RecordToggleScript final : public ToggleTint {
    QV_COMPONENT(RecordToggleScript)
public:
    void start() override;
    void OnValueChanged(bool isclick) override;
};
