#include "platform/ui/BackKey.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <vector>

namespace qv {
namespace {

// The enabled ones, in the order they were enabled; the last is in front.
std::vector<const BackKey*>& enabledKeys() {
    static std::vector<const BackKey*> keys;
    return keys;
}

// One press steps back once, even when stepping back enables another BackKey in the same frame.
struct Served {
    const Engine* engine = nullptr;
    int frame = -1;
};
Served& served() {
    static Served s;
    return s;
}

}  // namespace

void BackKey::onEnable() {
    std::erase(enabledKeys(), this);
    enabledKeys().push_back(this);
}

void BackKey::onDisable() { std::erase(enabledKeys(), this); }

bool BackKey::takesPress() const {
    const Toggle* toggle = gameObject().getComponent<Toggle>();
    return !toggle || toggle->isOn();
}

bool BackKey::isInFront() const {
    for (auto it = enabledKeys().rbegin(); it != enabledKeys().rend(); ++it)
        if ((*it)->takesPress()) return *it == this;
    return false;
}

void BackKey::update() {
    if (!Input::getKeyDown(KeyCode::Escape) || !isInFront()) return;
    const Served now{Engine::current(), Time::frameCount()};
    if (served().engine == now.engine && served().frame == now.frame) return;
    served() = now;
    back();
}

void BackKey::back() {
    if (onBack) {
        onBack();
        return;
    }
    if (auto* button = gameObject().getComponent<Button>()) button->click();
    if (auto* toggle = gameObject().getComponent<Toggle>(); toggle && toggle->isInteractable()) toggle->setIsOn(false);
}

}  // namespace qv
