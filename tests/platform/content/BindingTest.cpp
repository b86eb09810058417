/*
 * Loads scenes whose buttons, toggles, sliders and animation events name methods to call, and
 * checks which calls arrive and with what argument. The calls land in a Receiver, which writes
 * each one down as text. The fixture registers it by name before any scene is loaded, and its
 * heard() hands over the record and empties it, so each check sees just the calls since the one
 * before. Faulty bindings are checked through the log, and clones through each copy's own record.
 */
#include "ContentFixture.h"

#include "platform/content/PlatformRegistration.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace qv;

namespace {

/// Writes down every bound call it receives, with its argument.
class Receiver final : public Component {
    QV_COMPONENT(Receiver)
public:
    std::vector<std::string> heard;
    void Ping() { heard.push_back("Ping"); }
    void SetFlag(bool on) { heard.push_back(std::string("SetFlag ") + (on ? "true" : "false")); }
    void SetCount(int n) { heard.push_back("SetCount " + std::to_string(n)); }
    // A stream writes 0.25 and 2, the forms the tests expect; std::to_string would give 0.250000.
    void SetLevel(float x) {
        std::ostringstream s;
        s << "SetLevel " << x;
        heard.push_back(s.str());
    }
    void Say(const std::string& text) { heard.push_back("Say " + text); }
    // Left out of the registration below on purpose of the bad-binding scene, which names it and
    // must be told that it can't be bound.
    void Explode(int, int) { heard.push_back("Explode"); }
};

class BindingTest : public ContentTest {
protected:
    BindingTest() {
        registerPlatformComponents(registry);
        // The strings are the names the scene files use. The five methods cover no argument, bool,
        // int, float and string.
        registry.add<Receiver>()
            .bindable("Ping", &Receiver::Ping)
            .bindable("SetFlag", &Receiver::SetFlag)
            .bindable("SetCount", &Receiver::SetCount)
            .bindable("SetLevel", &Receiver::SetLevel)
            .bindable("Say", &Receiver::Say);
    }
    std::vector<std::string> heard() {
        GameObject* ear = find("Ear");
        // Gives an empty list when the scene has no object called Ear.
        return ear ? std::exchange(ear->getComponent<Receiver>()->heard, {}) : std::vector<std::string>{};
    }
    std::vector<std::string> contentErrors() const {
        std::vector<std::string> out;
        std::istringstream lines(log().text());
        // rfind from position 0 is a starts-with test, so a line that has the tag further in is
        // not counted.
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("[content]", 0) == 0) out.push_back(line);
        return out;
    }
};

using ::testing::ElementsAre;

TEST_F(BindingTest, ControlsAndAnimationEventsCallTheirMethodsWithTheRightArgument) {
    ASSERT_TRUE(load("Bindings"));
    ASSERT_EQ(contentLines(), 0) << log().text();
    step();
    heard();  // whatever the first frame's animation did is checked below on its own

    find("Play")->getComponent<Button>()->click();
    // The 5 is a fixed argument from the scene, as a click has no value of its own.
    EXPECT_THAT(heard(), ElementsAre("Ping", "SetCount 5"));

    // A value method with no fixed argument gets the control's value.
    auto* mute = find("Mute")->getComponent<Toggle>();
    // The toggle is on in the scene, so this is a real change and raises the event.
    mute->setIsOn(false);
    EXPECT_THAT(heard(), ElementsAre("SetFlag false", "Say hi"));
    mute->setIsOn(false);  // no change, no call
    EXPECT_THAT(heard(), ElementsAre());

    find("Volume")->getComponent<Slider>()->setValue(0.25f);
    // One change reaches three bindings in order: the first takes the slider's value, the other
    // two have fixed arguments that override it.
    EXPECT_THAT(heard(), ElementsAre("SetLevel 0.25", "SetLevel 2", "SetFlag true"));

    // The event sits 0.1 s into a 0.5 s loop: once per pass, and never for another state's events.
    auto* pulse = find("Pulse")->getComponent<Animator>();
    pulse->play("Pulse", 0, 0.f);
    // The clock goes to 0.05, 0.15, 0.45 and 1.55 s. The event times are 0.1, 0.6, 1.1 and 1.6, so
    // the advances pass none, one, none and then two of them.
    pulse->advance(0.05f);
    EXPECT_THAT(heard(), ElementsAre());
    pulse->advance(0.1f);
    EXPECT_THAT(heard(), ElementsAre("Ping"));
    pulse->advance(0.3f);
    EXPECT_THAT(heard(), ElementsAre());
    pulse->advance(1.1f);  // a long frame passes the point twice
    EXPECT_THAT(heard(), ElementsAre("Ping", "Ping"));
}

TEST_F(BindingTest, ABadBindingIsOneLineNamingFileAndEntryAndTheRestOfTheSceneWorks) {
    ASSERT_TRUE(load("BadBindings"));
    const std::string at = "[content] scenes/BadBindings.json: objects[2].components[0].fields.onClick";
    // Both the number and the order of the lines are fixed: entry 7, which isn't even shaped like
    // a binding, is reported ahead of 0 to 6. Two lines are matched by their beginning only, which
    // leaves the rest of their wording free.
    EXPECT_THAT(contentErrors(),
                ElementsAre(::testing::StartsWith(at + "[7]: expected {\"target\""),
                            at + "[0]: binding Receiver.Ping: no object with id 42",
                            at + "[1]: binding Receiver.Ping: object \"plain\" has no Receiver",
                            at + "[2]: binding Receiver.Explode: Receiver has no bindable method Explode",
                            at + "[3]: binding Receiver.SetCount takes an int, got \"five\"",
                            ::testing::StartsWith(at + "[4]: binding Receiver.SetLevel takes a float and the event passes nothing"),
                            at + "[5]: binding Receiver.Ping takes nothing, got 1",
                            at + "[6]: binding Receiver.Ping names no target"))
        << log().text();

    ASSERT_NE(find("After"), nullptr);
    // An object further on in the scene still gets its field values.
    EXPECT_EQ(find("After")->getComponent<Probe>()->count, 3);
    find("Go")->getComponent<Button>()->click();
    // The same button also has a good binding, and it fires once despite its faulty neighbours.
    EXPECT_THAT(heard(), ElementsAre("Ping"));
}

TEST_F(BindingTest, AClonedControlCallsItsOwnCopyOfATargetInsideTheTemplate) {
    const GameObject* t = Resources::loadTemplate("BoundPanel");
    ASSERT_NE(t, nullptr);
    GameObject* first = instantiate(*t);
    GameObject* second = instantiate(*t);
    // Guards the child(0) call below.
    ASSERT_EQ(second->transform().childCount(), 1);
    second->transform().child(0)->gameObject().getComponent<Button>()->click();
    // The target is the root of the template and the button is its child, so each clone must point
    // its binding at its own root. A binding left on the template or shared between clones would
    // leave this list empty or fill the first one's.
    EXPECT_THAT(second->getComponent<Receiver>()->heard, ElementsAre("Ping"));
    EXPECT_THAT(first->getComponent<Receiver>()->heard, ElementsAre());
}

}  // namespace
