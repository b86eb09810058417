#include "Runtime.h"
#include "audio/AudioToggle.h"
#include "audio/MusicManager.h"
#include "flow/GameManager.h"
#include "flow/GameFixture.h"
#include "platform/input/Vibrator.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/CountingVibrator.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// The settings card of the game's own menu, driven as a finger would.
namespace {

qv::GameObject& object(const std::string& name) {
    qv::GameObject* o = qv::find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
}
void tap(const std::string& toggleName) { object(toggleName).getComponent<qv::Toggle>()->onPointerClick({}); }
void press(const std::string& buttonName) { object(buttonName).getComponent<qv::Button>()->click(); }
bool isOn(const std::string& toggleName) { return object(toggleName).getComponent<qv::Toggle>()->isOn(); }
// The largest difference of the four channels (the tint is an interpolation, met to rounding).
float distance(qv::Color a, qv::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

class SettingsPanelTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path dir = folder.path();
    RuntimeOptions options = realContent(dir.string());
};

TEST_F(SettingsPanelTest, TheGearOpensTheCardAndAMutedChannelStaysMutedAfterARestart) {
    {
        // The block ends this Runtime before the next one opens the same data directory.
        Runtime runtime(options);
        ASSERT_TRUE(runtime.startScene("Main"));
        runtime.run(2);
        // Taken while the menu is showing and kept, because it is examined below while hidden.
        qv::GameObject& menu = object("MenuCanvas");
        tap("SettingsGear");
        runtime.run(1);
        EXPECT_FALSE(menu.activeSelf());
        EXPECT_TRUE(object("SettingsCard").activeSelf());
        EXPECT_TRUE(object("CloseIcon").activeSelf());
        EXPECT_FALSE(qv::find("RecordToggle"));  // shown once something acts on it

        EXPECT_TRUE(isOn("MusicToggle"));
        tap("MusicToggle");
        // Long enough for the mute fade, which takes 25 frames after the tap, to reach full
        // silence.
        runtime.run(30);
        MusicManager* music = MusicManager::Instance();
        EXPECT_EQ(music->isMute(), 1);
        EXPECT_EQ(music->player()->volume(), 0.f);
        EXPECT_TRUE(music->player()->isPlaying());  // silent, not stopped

        tap("SettingsGear");
        runtime.run(1);
        EXPECT_TRUE(menu.activeSelf());
        EXPECT_FALSE(qv::find("SettingsCard"));
    }
    Runtime again(options);
    ASSERT_TRUE(again.startScene("Main"));
    again.run(1);
    // A single frame has run, too few for a fade, so the silence must come from the stored mute.
    EXPECT_EQ(MusicManager::Instance()->player()->volume(), 0.f);
    tap("SettingsGear");
    again.run(1);
    EXPECT_FALSE(isOn("MusicToggle"));
    EXPECT_TRUE(isOn("SoundToggle"));
}

// What reaches the data folder's settings file, read as a new run would read it.
int storedOnDisk(const std::filesystem::path& dir, const std::string& key) {
    return qv::SettingsStore(dir).getInt(key, -1);
}

TEST_F(SettingsPanelTest, EveryChangeOnTheCardIsInTheSettingsFileAtOnce) {
    struct Case {
        const char* scene;
        const char* control;
        bool isToggle;
        const char* key;
        int stored;
    };
    const Case cases[] = {{"Main", "MusicToggle", true, "Music_isMute", 1},
                          {"Main", "SoundToggle", true, "Sound_isMute", 1},
                          {"Main", "AimPreviewRow", false, "aimPreview", 1},
                          {"Main", "DragCancelRow", false, "dragCancel", 1},
                          {"Main", "CalmToggle", true, "calmMode", 1},
                          {"Game", "MusicToggle", true, "Music_isMute", 1},
                          {"Game", "SoundToggle", true, "Sound_isMute", 1},
                          {"Game", "AimPreviewRow", false, "aimPreview", 1},
                          {"Game", "DragCancelRow", false, "dragCancel", 1},
                          {"Game", "CalmToggle", true, "calmMode", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.control);
        std::filesystem::remove_all(dir);
        Runtime runtime(options);
        ASSERT_TRUE(runtime.startScene(c.scene));
        runtime.run(2);
        // The game's card opens from the pause panel.
        if (std::string(c.scene) == "Game") {
            GameManager::Instance()->PauseMethod();
            runtime.run(40);
        }
        tap("SettingsGear");
        runtime.run(20);
        ASSERT_EQ(storedOnDisk(dir, c.key), -1);
        if (c.isToggle) tap(c.control);
        else press(c.control);
        // No frame runs: the file is read before anything else could save it.
        EXPECT_EQ(storedOnDisk(dir, c.key), c.stored);
    }
}

// Every control on the card, in the menu's and the game's (with a phone that buzzes, so all
// show), names its setting and says its state, and says the new one after a tap.
TEST_F(SettingsPanelTest, EveryRowOfTheCardSaysItsStateAndTheNewOneAfterATap) {
    for (const char* scene : {"Main", "Game"}) {
        SCOPED_TRACE(scene);
        std::filesystem::remove_all(dir);  // the menu's taps switched calm mode on
        CountingVibrator motor;
        Runtime runtime(options);
        runtime.provide<qv::Vibrator>(&motor);
        ASSERT_TRUE(runtime.startScene(scene));
        runtime.run(2);
        if (std::string(scene) == "Game") {
            GameManager::Instance()->PauseMethod();
            runtime.run(40);
        }
        tap("SettingsGear");
        runtime.run(20);
        std::vector<qv::GameObject*> controls;
        std::vector<qv::Transform*> open{&object("SettingsCard").transform()};
        while (!open.empty()) {
            qv::Transform* t = open.back();
            open.pop_back();
            for (qv::Transform* child : t->children()) open.push_back(child);
            qv::GameObject& o = t->gameObject();
            // Reset progress is an action: it asks, it has no state.
            const bool control = o.getComponent<qv::Toggle>() || o.getComponent<qv::Button>();
            if (control && o.activeInHierarchy() && t->find("Label") && o.name() != "ResetToggle") controls.push_back(&o);
        }
        // Calm mode hides the vibration toggle: it goes last.
        std::stable_partition(controls.begin(), controls.end(), [](qv::GameObject* o) { return o->name() != "CalmToggle"; });
        EXPECT_EQ(controls.size(), 6u);  // music, sound, aim preview, drag back, vibrate, calm
        for (qv::GameObject* o : controls) {
            SCOPED_TRACE(o->name());
            auto said = [o] { return o->transform().find("Label")->gameObject().getComponent<qv::Text>()->text; };
            const std::string before = said();
            const size_t colon = before.rfind(": ");
            ASSERT_NE(colon, std::string::npos) << "\"" << before << "\" says no state";
            if (auto* toggle = o->getComponent<qv::Toggle>()) toggle->onPointerClick({});
            else o->getComponent<qv::Button>()->click();
            runtime.run(1);
            const std::string after = said();
            EXPECT_EQ(after.substr(0, colon), before.substr(0, colon));
            EXPECT_NE(after, before) << "the state it says did not change";
        }
        runtime.provide<qv::Vibrator>(nullptr);
    }
}

// Walks through three answers to the question in one run: keeping, closing the card, and erasing.
// The two values are stored before the scene starts and must survive the first two answers.
TEST_F(SettingsPanelTest, ResetProgressAsksFirstThenErasesEverythingAndComesBackToTheMenu) {
    Runtime runtime(options);
    runtime.settings().setInt("points", 120);
    runtime.settings().setFloat("maxDistance", 321.f);
    ASSERT_TRUE(runtime.startScene("Main"));
    runtime.run(2);
    tap("SettingsGear");
    runtime.run(1);
    tap("ResetToggle");
    runtime.run(1);
    EXPECT_FALSE(qv::find("SettingsRows"));
    EXPECT_TRUE(object("ConfirmReset").activeSelf());
    press("KeepButton");
    runtime.run(1);
    EXPECT_FALSE(isOn("ResetToggle"));
    EXPECT_TRUE(object("SettingsRows").activeSelf());
    EXPECT_EQ(runtime.settings().getInt("points"), 120);

    tap("ResetToggle");
    runtime.run(1);
    // Closing the card drops the question: it opens on the rows again.
    tap("SettingsGear");
    // No frame runs between the two taps, so closing and reopening must work within the same
    // frame.
    tap("SettingsGear");
    runtime.run(1);
    EXPECT_FALSE(isOn("ResetToggle"));
    EXPECT_TRUE(object("SettingsRows").activeSelf());
    EXPECT_FALSE(qv::find("ConfirmReset"));

    tap("ResetToggle");
    runtime.run(1);
    press("EraseButton");
    // The Reset scene is passed through on the way back to the menu, so the name is sampled after
    // each frame; looking at the end alone would miss it.
    bool wentThroughReset = false;
    for (int frame = 0; frame < 200; ++frame) {
        runtime.run(1);
        wentThroughReset = wentThroughReset || qv::SceneManager::activeSceneName() == "Reset";
    }
    EXPECT_TRUE(wentThroughReset);
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Main");
    EXPECT_FALSE(runtime.settings().hasKey("points"));
    EXPECT_FALSE(runtime.settings().hasKey("maxDistance"));
    EXPECT_FALSE(qv::SettingsStore(dir).hasKey("points"));  // the switch saved the wiped store
    EXPECT_TRUE(object("MenuCanvas").activeSelf());
}

// The card shut while a toggle's tint is sliding opens again on the colour of the toggle's state,
// not on the in-between colour the slide had reached.
TEST_F(SettingsPanelTest, ACardShutMidSlideReopensWithTheSettledTint) {
    for (bool mutedBefore : {false, true}) {
        SCOPED_TRACE(mutedBefore ? "unmuting" : "muting");
        Runtime runtime(options);
        runtime.settings().setInt("Music_isMute", mutedBefore ? 1 : 0);
        ASSERT_TRUE(runtime.startScene("Main"));
        runtime.run(2);
        tap("SettingsGear");
        runtime.run(1);
        auto& music = *object("MusicToggle").getComponent<AudioToggle>();
        const qv::Color settled = mutedBefore ? music.OnColor : music.OffColor;
        tap("MusicToggle");
        runtime.run(3);  // a few tenths of the way
        ASSERT_GT(distance(music.thisImage->color, settled), 0.05f);
        tap("SettingsGear");
        runtime.run(2);
        tap("SettingsGear");
        runtime.run(1);
        EXPECT_EQ(isOn("MusicToggle"), mutedBefore);
        EXPECT_LT(distance(music.thisImage->color, settled), 1e-5f);
    }
}

}  // namespace
