#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

/// A game-over button for the run that just ended: Watch plays it again to watch, Keep keeps it
/// so that Restart races it on its level. Hidden until a run has ended; a watched run cannot be
/// kept again (it is the one it replays).
class RunButton final : public qv::Component {
    QV_COMPONENT(RunButton)
public:
    enum class Action { Watch, Keep };
    Action action = Action::Watch;
    /// The label, which says "Kept" once the run is kept.
    qv::Handle<qv::Text> label;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void ClickButton();
};
