/*
 * Finds a button by the words on it and gives the point to press, provided its middle is on the
 * screen and not covered by something else.
 */
#include "autoplay/OnScreenButton.h"

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace OnScreenButton {

std::optional<qv::Vec2> find(std::string_view label) {
    const qv::Rect screen{0.f, 0.f, static_cast<float>(qv::Screen::width()), static_cast<float>(qv::Screen::height())};
    for (qv::Button* button : qv::findObjectsOfType<qv::Button>()) {
        if (!button->isInteractable()) continue;
        const qv::Text* text = button->gameObject().getComponentInChildren<qv::Text>();
        // The whole label must match, and only the one text the search returns is compared.
        if (!text || !text->isActiveAndEnabled() || text->text != label) continue;
        const qv::RectTransform* rect = button->gameObject().getComponent<qv::RectTransform>();
        if (!rect) continue;
        const qv::Vec2 middle = rect->worldRect().center();
        // Only the middle counts: a button partly in view is passed over while its middle is
        // outside.
        if (!screen.contains(middle)) continue;
        // Covered by something else (a panel sliding over it, the cover of a scene change).
        const qv::GameObject* top = qv::UiSystem::raycast(middle);
        // The topmost hit may be the button's own label, so anything beneath it in the hierarchy
        // counts as the button.
        if (!top || !(top == &button->gameObject() || top->transform().isChildOf(button->gameObject().transform())))
            continue;
        return middle;
    }
    return std::nullopt;
}

}  // namespace OnScreenButton
