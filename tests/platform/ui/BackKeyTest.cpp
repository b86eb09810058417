/*
 * Checks which BackKey gets an Escape press when several are active, and what one without a
 * callback does. The tests create keys, step a frame before the first press, send presses through
 * pressEscape(), and compare the names collected in heard, or a click count, with what they
 * expect.
 */
#include "platform/input/InputSystem.h"
#include "platform/ui/BackKey.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"
#include "support/QueuedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BackKeyTest : public EngineFixture {
protected:
    BackKeyTest() {
        input.addSource(&keys);
        input.install(engine());
    }

    qv::BackKey* key(const std::string& name) {
        qv::GameObject* o = qv::GameObject::create(name);
        auto* k = o->addComponent<qv::BackKey>();
        // The name is captured by value because the callback runs long after key() has returned.
        k->onBack = [this, name] { heard.push_back(name); };
        return k;
    }

    // Down and up go in separate frames, so one call is a whole press and the next call starts
    // with the key released.
    void pressEscape() {
        keys.send(qv::RawInput::Kind::KeyDown, qv::KeyCode::Escape);
        step();
        keys.send(qv::RawInput::Kind::KeyUp, qv::KeyCode::Escape);
        step();
    }

    qv::InputSystem input;
    QueuedInput keys;
    std::vector<std::string> heard;
};

TEST_F(BackKeyTest, ThePanelOpenedLastTakesEachPressOnce) {
    key("game");
    qv::BackKey* panel = key("panel");
    step();
    pressEscape();
    EXPECT_EQ(heard, (std::vector<std::string>{"panel"}));

    // Closed, the panel hands the key back to what lies behind it; opened again, it takes it.
    panel->gameObject().setActive(false);
    pressEscape();
    panel->gameObject().setActive(true);
    pressEscape();
    EXPECT_EQ(heard, (std::vector<std::string>{"panel", "game", "panel"}));
}

TEST_F(BackKeyTest, APanelOpenedByThePressDoesNotTakeTheSamePress) {
    qv::BackKey* menu = key("menu");
    // The callback adds a newer key while its own press is being handled. That press must leave
    // just "menu" in heard; the second one goes to "prompt".
    menu->onBack = [this] {
        heard.push_back("menu");
        key("prompt");
    };
    step();
    pressEscape();
    pressEscape();
    EXPECT_EQ(heard, (std::vector<std::string>{"menu", "prompt"}));
}

TEST_F(BackKeyTest, WithoutCodeItClicksItsButtonWhenThatIsInteractable) {
    qv::GameObject* o = qv::GameObject::create("Close");
    auto* button = o->addComponent<qv::Button>();
    int clicks = 0;
    button->onClick.addListener([&clicks] { ++clicks; });
    o->addComponent<qv::BackKey>();
    step();
    pressEscape();
    button->setInteractable(false);
    pressEscape();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
