/*
 * Ties a UI button to the run book: awake hooks ClickButton to the button on the same object,
 * onEnable decides whether it can be pressed, and ClickButton either keeps the last run or marks
 * it for watching and changes scene. The run book is asked for afresh in each step and may be
 * null.
 */
#include "replay/RunButton.h"

#include "flow/SceneSwitcher.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "replay/RunBook.h"
#include "world/ScreenPoints.h"

namespace {
RunBook* runBook() { return qv::Engine::current() ? qv::Engine::current()->service<RunBook>() : nullptr; }
}  // namespace

void RunButton::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "action", action, {"Watch", "Keep"});
    qv::field(v, "label", label);
}

void RunButton::awake() {
    if (auto* button = gameObject().getComponent<qv::Button>()) button->onClick.addListener([this] { ClickButton(); });
}

// The panel opens at the game's end, after the run book has the run.
void RunButton::onEnable() {
    RunBook* runs = runBook();
    const bool watched = runs && runs->level() == RunBook::Level::Watch;
    auto* button = gameObject().getComponent<qv::Button>();
    if (button) button->setInteractable(runs && runs->lastRun() && !(action == Action::Keep && watched));
}

void RunButton::ClickButton() {
    RunBook* runs = runBook();
    if (!runs || !runs->lastRun()) return;
    if (action == Action::Keep) {
        // A refused keep leaves the label and the button as they were, so the button can be
        // pressed again.
        if (!runs->keepLast()) return;
        if (qv::Text* text = label.get()) text->text = "Kept";
        if (auto* button = gameObject().getComponent<qv::Button>()) button->setInteractable(false);
        return;
    }
    runs->watchLast();
    SceneSwitcher::Instance()->ChangeScene(runs->watchScene(), toScreenPoint(worldPointOf(gameObject())), true);
}
