/*
 * Drives a whole Runtime without a window and checks what it promises: frame and time counts,
 * services that belong to one run, refusal of an unknown scene, the order in which things are
 * destroyed, and the notice after a failed save. The tests build their Runtime from
 * headlessOptions(), and startScene() has to succeed before frames are run. Backend and Watcher
 * write to the shared events() list as they go, so the teardown order can be read after the
 * Runtime is gone.
 */
#include "Runtime.h"

#include "platform/content/ResourceFolder.h"
#include "platform/render/Screen.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One list serves the whole process and outlives every Runtime, so destructors can still write to
// it. Entries stay from test to test until someone clears them.
std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

// Counts the render calls it gets and leaves a trace in events() when destroyed, in every test
// that owns one.
struct Backend final : qv::Subsystem {
    explicit Backend(std::string n) : name(std::move(n)) {}
    ~Backend() override { events().push_back("gone: " + name); }
    void render() override { ++frames; }
    std::string name;
    int frames = 0;
};

/// Notes, as its object goes, whether the backend and the settings are still there.
class Watcher final : public qv::Component {
    QV_COMPONENT(Watcher)
public:
    // Runs while the runtime is being torn down. The write to the settings is part of the check:
    // it goes through the global store, which must still be usable at this point.
    void onDestroy() override {
        bool backend = qv::Engine::current() && qv::Engine::current()->service<Backend>();
        qv::Settings::store().setInt("seen", 1);
        events().push_back(backend ? "destroyed with the backend there" : "destroyed after the backend");
    }
};

RuntimeOptions headlessOptions() {
    RuntimeOptions o = HeadlessGame::options(7);
    o.contentDir = QUIVVLE_TEST_FIXTURES "/content";
    return o;
}

TEST(RuntimeTest, RunsHeadlessFramesOfTheFirstScene) {
    Runtime runtime(headlessOptions());
    ASSERT_TRUE(runtime.ready());
    // The runtime takes ownership and hands back a reference, which is good only as long as the
    // runtime lives.
    Backend& backend = runtime.own(std::make_unique<Backend>("render"));
    ASSERT_TRUE(runtime.startScene("Beta"));
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Beta");
    EXPECT_EQ(runtime.run(5), 5);
    EXPECT_EQ(backend.frames, 5);
    // Each headless frame advances the clock by a fixed 1/60 s, so five frames give 5/60 whatever
    // the machine's speed.
    EXPECT_FLOAT_EQ(qv::Time::unscaledTime(), 5.f / 60.f);

    // Reseeding with 7, the number given to the options, must repeat this draw. That holds only if
    // the run was seeded with it and nothing drew during the scene start and the five frames.
    int first = qv::Random::range(0, 1000000);
    qv::Random::seed(7);
    EXPECT_EQ(qv::Random::range(0, 1000000), first);
}

// A run's screen, generator, settings and content are its own services: what one run set or drew
// is not what the next run in the process starts with, nor what code without a run sees.
TEST(RuntimeTest, EachRunStartsWithItsOwnScreenDrawsAndSettings) {
    qv::Random::seed(3);
    const int withoutRun = qv::Random::range(0, 1000000);
    // Winds the outer generator back, so the next number it gives is withoutRun again unless a run
    // draws from it.
    qv::Random::seed(3);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Runtime runtime(headlessOptions());
        EXPECT_EQ(qv::Screen::width(), 1280);
        EXPECT_EQ(qv::Screen::height(), 720);
        EXPECT_EQ(qv::Screen::sleepTimeout(), qv::Screen::SystemSetting);
        EXPECT_EQ(&qv::Settings::store(), &runtime.settings());
        EXPECT_EQ(qv::Engine::find<qv::ResourceFolder>(), &runtime.resources());
        // These changes would show up in the second pass if the screen or the generator were
        // shared between runs.
        qv::Screen::setSize(640, 480);
        qv::Screen::setSleepTimeout(qv::Screen::NeverSleep);
        for (int i = 0; i < 5; ++i) qv::Random::range(0, 1000000);
    }
    EXPECT_EQ(qv::Engine::find<qv::ResourceFolder>(), nullptr);
    EXPECT_EQ(qv::Random::range(0, 1000000), withoutRun) << "the runs drew from their own generators";
}

TEST(RuntimeTest, AMissingFirstSceneIsRefused) {
    qv::Log::Capture log;
    Runtime runtime(headlessOptions());
    EXPECT_FALSE(runtime.startScene("Ghost"));
    // Only this name's log line is checked; for "Ghost" the refusal itself is enough.
    EXPECT_FALSE(runtime.startScene("Nope"));
    EXPECT_TRUE(log.contains("[content] no scene \"Nope\"")) << log.text();
}

TEST(RuntimeTest, SceneObjectsGoBeforeTheBackendsAndTheSettings) {
    // Backends of earlier tests in the same process have left their own "gone" entries.
    events().clear();
    {
        // The inner scope ends the runtime before the list is compared; otherwise the destructors
        // would not have written yet.
        Runtime runtime(headlessOptions());
        runtime.own(std::make_unique<Backend>("first"));
        runtime.own(std::make_unique<Backend>("second"));
        ASSERT_TRUE(runtime.startScene("Beta"));
        qv::GameObject::create("Watcher")->addComponent<Watcher>();
        runtime.run(1);
    }
    // Backends go in the order they were added, first before second, not in reverse.
    EXPECT_EQ(events(), (std::vector<std::string>{"destroyed with the backend there", "gone: first", "gone: second"}));
}

}  // namespace

namespace {

TEST(RuntimeTest, AFailedSaveShowsTheNoticeOnceAcrossSceneChanges) {
    TempFolder data;
    RuntimeOptions options = headlessOptions();
    // The save must reach the disk to be able to fail. The temporary folder is declared before the
    // runtime and so outlives it.
    options.inMemorySettings = false;
    options.dataDir = data.path().string();
    Runtime runtime(options);
    ASSERT_TRUE(runtime.startScene("Beta"));
    ASSERT_EQ(qv::Notice::current(), nullptr);

    // A folder with something in it, standing where the settings file belongs, makes the save
    // fail.
    std::filesystem::create_directories(data / qv::SettingsStore::fileName / "in-the-way");
    EXPECT_FALSE(runtime.settings().save());
    qv::GameObject* notice = qv::Notice::current();
    ASSERT_NE(notice, nullptr);
    qv::Text* text = notice->getComponentInChildren<qv::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Progress could not be saved");

    // It stays through a scene change and goes by itself; later failed saves do not bring it back.
    qv::SceneManager::loadScene("Alpha");
    runtime.run(2);
    EXPECT_EQ(qv::SceneManager::activeSceneName(), "Alpha");
    EXPECT_NE(qv::Notice::current(), nullptr);
    // The notice's whole time in frames at 60 a second, with two to spare.
    runtime.run(static_cast<int>(qv::Notice::kSeconds * 60.f) + 2);
    EXPECT_EQ(qv::Notice::current(), nullptr);
    EXPECT_FALSE(runtime.settings().save());
    EXPECT_EQ(qv::Notice::current(), nullptr);
    std::filesystem::remove_all(data / qv::SettingsStore::fileName);
}

}  // namespace
