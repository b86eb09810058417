/*
 * On a click, takes the button's own position as the point where the scene switcher's cover
 * starts, and passes it on with the scene's name.
 */
#include "flow/GoToSceneButton.h"

#include "flow/SceneSwitcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "world/ScreenPoints.h"

void GoToSceneButton::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "SceneName", SceneName);
    qv::field(v, "useWorldToScreenPoint", useWorldToScreenPoint);
}

void GoToSceneButton::awake() {
    // The button lives on this object, so the listener cannot outlive this component.
    if (auto* button = gameObject().getComponent<qv::Button>()) button->onClick.addListener([this] { ClickButton(); });
}

void GoToSceneButton::ClickButton() {
    qv::Vec3 point = worldPointOf(gameObject());
    // ChangeScene expects screen pixels, so a button placed in the world is converted first; with
    // the flag off, its position is passed on as it stands.
    if (useWorldToScreenPoint) point = toScreenPoint(point);
    SceneSwitcher::Instance()->ChangeScene(SceneName, point, true);
}
