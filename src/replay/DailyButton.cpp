#include "replay/DailyButton.h"

#include "flow/SceneSwitcher.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "replay/DayClock.h"
#include "replay/RunBook.h"
#include "world/ScreenPoints.h"

void DailyButton::visitFields(qv::FieldVisitor& v) { qv::field(v, "countdownText", countdownText); }

void DailyButton::awake() {
    // The button lives on this object, so the listener cannot outlive this component.
    if (auto* button = gameObject().getComponent<qv::Button>()) button->onClick.addListener([this] { ClickButton(); });
    // Written as the menu loads, so its picture is made with the rest of the menu's and not in
    // the first frame; update() then rewrites it only when the minute changes.
    update();
}

void DailyButton::update() {
    RunBook* runs = qv::Engine::current()->service<RunBook>();
    qv::Text* text = countdownText.get();
    if (!runs || !text) return;
    // Rounded up, so the line never says 0m while the day's level is still today's.
    const std::int64_t minutes = (runs->clock().secondsToNextDay() + 59) / 60;
    if (minutes == shownMinutes_) return;
    shownMinutes_ = minutes;
    text->text = "Next in " + DayClock::countdownText(minutes * 60);
}

void DailyButton::ClickButton() {
    RunBook* runs = qv::Engine::current()->service<RunBook>();
    if (!runs) return;
    runs->chooseDaily();
    SceneSwitcher::Instance()->ChangeScene(RunBook::kGameScene, toScreenPoint(worldPointOf(gameObject())), true);
}
