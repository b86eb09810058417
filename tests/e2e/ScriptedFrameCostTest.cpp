#include "Backends.h"
#include "Runtime.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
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

// The scripted first game, in this process as the game runs it (headless, the dummy sound
// device): the first play of every sound in it (the menu's click, the thud of the first landing,
// the chime of a star, the splat at the pit) mixes at once, none decoding its clip inside the
// frame that plays it; those decodes were the longest frames after the loads. The main thread's
// longest frames are printed for whoever reads the run; the times themselves are the
// benchmark's to hold (bench_scripted_game), not a test's.
TEST(ScriptedFrameCostTest, NoSoundOfTheScriptedGameIsDecodedInTheFrameThatFirstPlaysIt) {
    TempFolder data;
    qv::Log::Capture log;
    RuntimeOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = data.path().string();
    Runtime runtime(options);
    BackendOptions backendOptions;
    backendOptions.inputScript = std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input";
    Backends backends;
    std::string error;
    ASSERT_TRUE(installBackends(runtime, backendOptions, backends, error)) << error;
    auto* device = dynamic_cast<qv::MixerAudioDevice*>(backends.audio);
    ASSERT_NE(device, nullptr) << "the dummy sound device did not open";

    struct Frame {
        int number;
        double ms;
    };
    std::vector<Frame> frames;
    double before = threadMilliseconds();
    ASSERT_TRUE(runtime.startScene("Main"));
    frames.push_back({0, threadMilliseconds() - before});
    for (int n = 1; n <= 2100; ++n) {
        before = threadMilliseconds();
        runtime.engine().frame();
        frames.push_back({n, threadMilliseconds() - before});
    }

    for (const char* sound : {"click", "thud", "chime", "splat"})
        EXPECT_TRUE(log.contains(std::string("playSound: ") + sound)) << sound << " was not played";
    EXPECT_EQ(device->decodesOnPlay(), 0);

    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    std::string longest;
    for (std::size_t i = 0; i < 5; ++i)
        longest += " frame " + std::to_string(frames[i].number) + ": " + std::to_string(frames[i].ms) + " ms;";
    std::printf("longest main-thread frames (frame 0 is the menu's load):%s\n", longest.c_str());
    ::testing::Test::RecordProperty("longestFrames", longest);
}

}  // namespace
