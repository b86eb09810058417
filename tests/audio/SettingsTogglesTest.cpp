/*
 * Tests the toggles of the settings card one component at a time, on objects built by hand over an
 * in-memory settings store. A test fills the store and the component's fields first, then steps
 * the engine so that the component starts from them, and only then flips the control. Results are
 * read back from the store, the icon image, the channel, the animator or the log. Checks that
 * follow a flip without a step between them demand that the change happens inside the call itself.
 */
#include "audio/AudioFixture.h"
#include "audio/AudioToggle.h"
#include "audio/ClickSound.h"
#include "audio/RecordToggleScript.h"
#include "audio/ResetPlayerPrefs.h"
#include "audio/SettingsToggleScript.h"
#include "platform/render/Texture.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two colours differ in all four channels, alpha included, so a tint that mixes them up or
// leaves one channel behind cannot pass for the other.
const qv::Color kOn{0.2f, 0.8f, 0.4f, 1.f};
const qv::Color kOff{0.6f, 0.6f, 0.6f, 0.5f};

// The tint is an interpolation, so its ends are met to rounding.
bool looksLike(qv::Color a, qv::Color b) {
    auto near = [](float x, float y) { return std::abs(x - y) < 1e-5f; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// Both icons get the same white 4 x 4 pixels; the tests tell them apart by address, not by
// content.
std::shared_ptr<qv::Sprite> icon(const char* name) {
    return qv::Sprite::fromTexture(qv::Texture::solid(name, 4, 4, 0xffffffffu));
}

class SettingsTogglesTest : public AudioFixture {
protected:
    /// A toggle with an icon image and the tint component T on it, not yet started.
    template <class T>
    T* makeToggle() {
        // The fields are filled before any step, because the component reads them when it starts.
        // A test that needs more set, such as AudioType, must also do it before its first step.
        qv::GameObject* object = qv::GameObject::create("Toggle");
        object->addComponent<qv::Toggle>();
        auto* tint = object->addComponent<T>();
        tint->thisImage = qv::GameObject::create("Icon")->addComponent<qv::Image>();
        tint->OnIcon = qv::AssetRef<qv::Sprite>(onIcon);
        tint->OffIcon = qv::AssetRef<qv::Sprite>(offIcon);
        tint->OnColor = kOn;
        tint->OffColor = kOff;
        return tint;
    }
    static qv::Sprite* shownIcon(const ToggleTint& t) { return t.thisImage->sprite.get(); }
    static qv::Color shownColor(const ToggleTint& t) { return t.thisImage->color; }

    // Held by the fixture for the whole test, so the raw pointers that shownIcon is compared with
    // stay valid.
    std::shared_ptr<qv::Sprite> onIcon = icon("on");
    std::shared_ptr<qv::Sprite> offIcon = icon("off");
};

TEST_F(SettingsTogglesTest, AnAudioToggleStartsFromItsChannelsStoredMuteAndWritesNothing) {
    struct Case {
        const char* name;
        AudioToggle::AudioTypes type;
        const char* key;
        bool storedMute;
    };
    const Case cases[] = {{"muted music", AudioToggle::AudioTypes::Music, "Music", true},
                          {"audible music", AudioToggle::AudioTypes::Music, "Music", false},
                          {"muted effects", AudioToggle::AudioTypes::Sound, "Sound", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        // An audible case leaves the key out instead of storing 0. The hasKey check below then
        // catches a toggle that writes its starting state back.
        if (c.storedMute) store.setInt(std::string(c.key) + "_isMute", 1);
        AudioManager* channel = makeChannel(c.key);
        auto* toggle = makeToggle<AudioToggle>();
        toggle->AudioType = c.type;
        step();
        EXPECT_EQ(toggle->toggle()->isOn(), !c.storedMute);
        EXPECT_TRUE(looksLike(shownColor(*toggle), c.storedMute ? kOff : kOn));
        EXPECT_EQ(shownIcon(*toggle), c.storedMute ? offIcon.get() : onIcon.get());
        EXPECT_EQ(store.hasKey(std::string(c.key) + "_isMute"), c.storedMute);
        EXPECT_EQ(channel->isMute(), c.storedMute ? 1 : 0);
        // The next case builds its own channel and toggle, so this pair has to be gone first.
        qv::destroy(&channel->gameObject());
        qv::destroy(&toggle->gameObject());
        step();
    }
    // The log runs on through all three cases and only the first has muted music, so a second such
    // line would mean that starting the toggle had set the mute again.
    EXPECT_EQ(log().count("Music_isMute: 1"), 1);  // the channel's own start-up line only
}

// ColorPct is 1 at the on colour and 0 at the off colour, and moves a tenth per step. Switching
// off gives 0.9 at once and 0.7 after two steps; switching on again there gives 0.8, where a slide
// restarted from the off end would give 0.1.
TEST_F(SettingsTogglesTest, FlippingTwiceSlidesBackFromWhereTheTintWasAndSwapsTheIconAtOnce) {
    AudioManager* music = makeChannel("Music");
    auto* toggle = makeToggle<AudioToggle>();
    step();
    toggle->toggle()->setIsOn(false);
    EXPECT_EQ(music->isMute(), 1);
    EXPECT_EQ(store.getInt("Music_isMute", -1), 1);
    EXPECT_EQ(shownIcon(*toggle), offIcon.get());
    EXPECT_NEAR(toggle->ColorPct, 0.9f, 1e-5f);  // the first step runs at once
    step(2);
    EXPECT_NEAR(toggle->ColorPct, 0.7f, 1e-5f);

    toggle->toggle()->setIsOn(true);
    EXPECT_EQ(music->isMute(), 0);
    EXPECT_EQ(shownIcon(*toggle), onIcon.get());
    EXPECT_NEAR(toggle->ColorPct, 0.8f, 1e-5f);
    // The opposite slide must have been stopped, or the two routines would pull ColorPct both
    // ways.
    EXPECT_FALSE(toggle->isRoutineRunning("ChangeToOffColor"));
    // Far more steps than the two tenths left, to show that the slide stops at its end. The check
    // is for exactly 1, which a bare sum of tenths might miss by rounding.
    step(20);
    EXPECT_EQ(toggle->ColorPct, 1.f);
    EXPECT_TRUE(looksLike(shownColor(*toggle), kOn));
}

TEST_F(SettingsTogglesTest, TheRecordToggleShowsTheStoredSettingAndStoresItsDefault) {
    struct Case {
        const char* name;
        int stored;  // -1: none
        bool on;
        int storedAfter;
    };
    const Case cases[] = {{"first start", -1, true, 1}, {"stored off", 0, false, 0}, {"stored on", 1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        // With nothing stored the toggle comes up on and writes 1, so the default is in the store
        // before anyone touches it.
        if (c.stored >= 0) store.setInt("Record", c.stored);
        auto* toggle = makeToggle<RecordToggleScript>();
        step();
        EXPECT_EQ(toggle->toggle()->isOn(), c.on);
        EXPECT_TRUE(looksLike(shownColor(*toggle), c.on ? kOn : kOff));
        EXPECT_EQ(shownIcon(*toggle), c.on ? onIcon.get() : offIcon.get());
        EXPECT_EQ(store.getInt("Record", -1), c.storedAfter);
        toggle->toggle()->setIsOn(!c.on);
        EXPECT_EQ(store.getInt("Record", -1), c.on ? 0 : 1);
        qv::destroy(&toggle->gameObject());
        step();
    }
}

TEST_F(SettingsTogglesTest, TheSettingsToggleOpensThePanelAndSwapsItsObjects) {
    qv::GameObject* object = qv::GameObject::create("Gear");
    auto* toggle = object->addComponent<qv::Toggle>();
    // Starts closed without telling listeners, so that the setIsOn(true) below is a real change.
    toggle->setIsOnWithoutNotify(false);
    // One state and no transitions are enough: the test reads the isOn parameter, not the state
    // the animator is in.
    auto controller = std::make_shared<qv::AnimatorController>();
    controller->parameters.push_back({"isOn", qv::AnimatorController::ParameterType::Bool, 0.f});
    qv::AnimatorController::Layer& base = controller->layers.emplace_back();
    base.name = "Base";
    base.states.emplace_back().name = "Closed";
    auto* anim = object->addComponent<qv::Animator>();
    anim->setController(controller);
    auto* script = object->addComponent<SettingsToggleScript>();
    script->onGO = qv::GameObject::create("GearIcon");
    script->offGO = qv::GameObject::create("CloseIcon");
    script->offGO->setActive(false);
    step();
    EXPECT_TRUE(script->onGO->activeSelf());  // nothing is set before the first change

    toggle->setIsOn(true);
    EXPECT_TRUE(anim->getBool("isOn"));
    EXPECT_FALSE(script->onGO->activeSelf());
    EXPECT_TRUE(script->offGO->activeSelf());
    toggle->setIsOn(false);
    EXPECT_FALSE(anim->getBool("isOn"));
    EXPECT_TRUE(script->onGO->activeSelf());
    EXPECT_FALSE(script->offGO->activeSelf());
}

TEST_F(SettingsTogglesTest, ResetPlayerPrefsDeletesEverySettingUnlessTurnedOff) {
    // Each pass stores the settings afresh, since the first one wipes them. They cover int, float
    // and string values, so no kind may be left behind.
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clearing" : "kept");
        store.setInt("points", 120);
        store.setFloat("maxDistance", 88.f);
        store.setString("PlayerName", "japan_flag-png-square-xs");
        store.setInt("Music_isMute", 1);
        auto* reset = qv::GameObject::create("Reset")->addComponent<ResetPlayerPrefs>();
        reset->clearPlayerPrefs = clear;
        EXPECT_TRUE(store.hasKey("points"));  // only its first frame clears
        step();
        for (const char* key : {"points", "maxDistance", "PlayerName", "Music_isMute"})
            EXPECT_EQ(store.hasKey(key), !clear) << key;
        qv::destroy(&reset->gameObject());
        step();
    }
}

}  // namespace

namespace {

TEST_F(SettingsTogglesTest, AClickSoundPlaysOnEveryPressOfItsButtonOrToggle) {
    // The cast holds because makeChannel builds a SoundManager for every key but the music one.
    auto* sounds = static_cast<SoundManager*>(makeChannel("Sound"));
    auto click = toneClip("audio/click", 5.f);
    qv::GameObject* button = qv::GameObject::create("Button");
    button->addComponent<qv::Button>();
    button->addComponent<ClickSound>()->clip = qv::AssetRef<qv::AudioClip>(click);
    qv::GameObject* toggle = qv::GameObject::create("Toggle");
    toggle->addComponent<qv::Toggle>();
    toggle->addComponent<ClickSound>()->clip = qv::AssetRef<qv::AudioClip>(click);
    step();
    button->getComponent<qv::Button>()->click();
    // Two presses flip the toggle and flip it back, so the click must sound in both directions:
    // with the button's one press that makes three.
    toggle->getComponent<qv::Toggle>()->onPointerClick({});
    toggle->getComponent<qv::Toggle>()->onPointerClick({});
    EXPECT_EQ(sounds->player()->oneShots().size(), 3u);
    EXPECT_EQ(log().count("playSound: click"), 3);
}

}  // namespace
