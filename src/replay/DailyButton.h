#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

#include <cstdint>

/// The menu's button to the day's level: starts a game on it through the scene switcher, and
/// its second line says how long until the next day's level.
class DailyButton final : public qv::Component {
    QV_COMPONENT(DailyButton)
public:
    qv::Handle<qv::Text> countdownText;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void ClickButton();

private:
    std::int64_t shownMinutes_ = -1;
};
