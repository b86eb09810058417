#pragma once

#include "platform/scene/Component.h"

#include <string>

/// A row of the settings card for a pull option that is off unless the player turns it on:
/// each click of the row's button steps the stored option on (and round to off again), and
/// its "Label" child names the option and its state.
class PullOptionButton final : public qv::Component {
    QV_COMPONENT(PullOptionButton)
public:
    enum class Options : int { AimPreview, DragCancel };
    Options option = Options::AimPreview;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override { showState(); }

    /// What the label says now.
    std::string caption() const;

private:
    void stepOption();
    void showState();
};
