#pragma once

#include "platform/scene/Component.h"

/// Deletes every stored setting when its scene starts (the menu's "Reset progress").
class ResetPlayerPrefs final : public qv::Component {
    QV_COMPONENT(ResetPlayerPrefs)
public:
    bool clearPlayerPrefs = true;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
};
