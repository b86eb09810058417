#include "Runtime.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct FrameCost {
    int number;
    double ms;
    qv::ResourceFolder::WorkDone work;  // by the main thread, or waited for by it
    std::string scene;         // running at the frame's end
    const qv::Scene* running;  // the next is made before the last goes, so a load changes it
};

// The scripted first game, in this process as the game runs it (headless, the dummy sound
// device), started in the menu, to its restart's load; the menu's load counts as frame 0.
void playScriptedGame(Runtime& runtime, std::vector<FrameCost>& frames, int frameCount = 2700) {
    const qv::ResourceFolder::WorkDone& work = runtime.resources().workDone();
    auto measure = [&](int number, auto&& run) {
        const qv::ResourceFolder::WorkDone before = work;
        const double start = threadMilliseconds();
        run();
        const qv::ResourceFolder::WorkDone done{work.decoded - before.decoded, work.parsed - before.parsed,
                                                work.templatesBuilt - before.templatesBuilt};
        frames.push_back({number, threadMilliseconds() - start, done, qv::SceneManager::activeSceneName(),
                          &qv::SceneManager::activeScene()});
    };
    measure(0, [&] { ASSERT_TRUE(runtime.startScene("Main")); });
    for (int n = 1; n <= frameCount; ++n) measure(n, [&] { runtime.engine().frame(); });
}

BackendOptions playing(const char* script) {
    BackendOptions o;
    o.inputScript = std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/" + script;
    return o;
}

/// A script of tests/fixtures/e2e played on the game's own content, with a data folder of its own.
struct ScriptedRun {
    explicit ScriptedRun(const char* script = "playthrough.input")
        : game(HeadlessGame::options(1, data.path().string()), playing(script)) {}

    TempFolder data;
    HeadlessGame game;
};

// The first play of every sound in the scripted game (the menu's click, the thud of the first
// landing, the chime of a star, the splat at the pit) mixes at once, none decoding its clip
// inside the frame that plays it; those decodes were the longest frames after the loads. The
// main thread's longest frames are printed for whoever reads the run; the times themselves are
// the benchmark's to hold (bench_scripted_game), not a test's.
TEST(ScriptedFrameCostTest, NoSoundOfTheScriptedGameIsDecodedInTheFrameThatFirstPlaysIt) {
    qv::Log::Capture log;
    ScriptedRun run;
    auto* device = dynamic_cast<qv::MixerAudioDevice*>(run.game.backends.audio);
    ASSERT_NE(device, nullptr) << "the dummy sound device did not open";

    std::vector<FrameCost> frames;
    playScriptedGame(run.game.runtime, frames);

    for (const char* sound : {"click", "thud", "chime", "splat"})
        EXPECT_TRUE(log.contains(std::string("playSound: ") + sound)) << sound << " was not played";
    EXPECT_EQ(device->decodesOnPlay(), 0);

    std::sort(frames.begin(), frames.end(), [](const FrameCost& a, const FrameCost& b) { return a.ms > b.ms; });
    std::string longest;
    for (std::size_t i = 0; i < 5; ++i)
        longest += " frame " + std::to_string(frames[i].number) + ": " + std::to_string(frames[i].ms) + " ms;";
    std::printf("longest main-thread frames (frame 0 is the menu's load):%s\n", longest.c_str());
    ::testing::Test::RecordProperty("longestFrames", longest);
}

// Going from the menu to the Game scene, and again at the restart, reads and builds what the
// game needs while the cover closes, off the main thread and a template a frame. So after the
// press on Play (released in frame 33, where the switcher's own template is read) no frame
// decodes a picture or parses a file on the main thread, none builds more than one template,
// and the frames that swap the scenes in build none.
TEST(ScriptedFrameCostTest, TheGameSceneLoadsWithItsFilesReadAheadAndItsTemplatesBuiltOneAFrame) {
    ScriptedRun run;
    std::vector<FrameCost> frames;
    playScriptedGame(run.game.runtime, frames);

    constexpr int kPlayPressed = 33;
    std::vector<int> loads;
    long templatesBeforeTheGame = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const FrameCost& f = frames[i];
        const bool load = f.running != frames[i - 1].running;
        if (load) loads.push_back(f.number);
        if (loads.empty()) templatesBeforeTheGame += f.work.templatesBuilt;
        if (f.number <= kPlayPressed) continue;
        const std::string where = "frame " + std::to_string(f.number) + (load ? ", the load of " : " in ") + f.scene;
        EXPECT_EQ(f.work.decoded, 0) << where;
        EXPECT_EQ(f.work.parsed, 0) << where;
        EXPECT_LE(f.work.templatesBuilt, load ? 0 : 1) << where;
    }
    EXPECT_EQ(loads.size(), 2u) << "the script no longer goes to the game and restarts it";
    // The level's pieces and the game's own templates, built while the cover closed.
    EXPECT_GE(templatesBeforeTheGame, 20);
}

// The players screen's row is every flag picture on a jelly: the pictures and the player's
// template, which its arranger reads in code, are read ahead with the screen while the cover
// closes, so its load decodes, parses and builds nothing on the main thread.
TEST(ScriptedFrameCostTest, ThePlayersScreenLoadsWithItsFlagsReadAhead) {
    ScriptedRun run("players.input");
    std::vector<FrameCost> frames;
    playScriptedGame(run.game.runtime, frames, 120);

    auto load = std::find_if(frames.begin(), frames.end(), [](const FrameCost& f) { return f.scene == "Customize"; });
    ASSERT_NE(load, frames.end()) << "the script no longer opens the players screen";
    EXPECT_EQ(load->work.decoded, 0) << "frame " << load->number;
    EXPECT_EQ(load->work.parsed, 0) << "frame " << load->number;
    EXPECT_EQ(load->work.templatesBuilt, 0) << "frame " << load->number;
}

}  // namespace
