#include "Runtime.h"
#include "core/SettingsKeys.h"
#include "platform/input/InputRecorder.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

namespace {

constexpr int kFrames = 2490;  // the playthrough to its game-over panel, before its Restart

struct Played {
    std::string log;  // every line the game logged, each under its frame
    float distance = -1.f;
};

// The playthrough's game in this process; `clock`, when given, stands for a window's clock
// (the length each frame took on the screen) and the run is recorded to `record`.
Played play(const std::string& script, const std::string& record, const std::function<float(int)>& clock) {
    BackendOptions backendOptions;
    backendOptions.inputScript = script;
    backendOptions.recordFile = record;
    HeadlessGame game(HeadlessGame::options(1), backendOptions);
    Runtime& runtime = game.runtime;
    if (clock)
        runtime.engine().setFrameTimer(
            [&](int frame, float) { return game.backends.recorder->frameStep(frame, clock(frame)); });
    Played played;
    const int sink = qv::Log::addSink([&](qv::Log::Level, std::string_view line) {
        played.log += std::to_string(qv::Time::frameCount()) + ": " + std::string(line) + "\n";
    });
    EXPECT_TRUE(runtime.startScene("Main"));
    runtime.run(kFrames);
    qv::Log::removeSink(sink);
    if (runtime.settings().hasKey(SettingsKeys::distance.name))
        played.distance = runtime.settings().getFloat(SettingsKeys::distance.name);
    return played;
}

// A window at 120 Hz that now and then misses frames (a tenth of a second every six frames, so
// the script's game keeps its pace): the recording says what each frame lasted, and playing it
// headless gives the same game, line for line, to the same distance.
TEST(UnevenFramesTest, ARunRecordedAtAnyFrameRatePlaysBackFrameForFrame) {
    TempFolder dir;
    const std::string recording = (dir / "window.input").string();
    const auto clock = [](int frame) {
        static const float lengths[] = {1.f / 120.f, 1.f / 40.f, 1.f / 120.f, 1.f / 120.f, 1.f / 120.f, 1.f / 24.f};
        return lengths[frame % std::size(lengths)];
    };
    const Played window = play(std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input", recording, clock);
    const Played replay = play(recording, {}, {});
    const std::string text = readFile(recording);
    EXPECT_NE(text.find(" dt 0.00833333"), std::string::npos) << text.substr(0, 400);
    ASSERT_GT(window.log.size(), 1000u);
    EXPECT_EQ(window.log, replay.log);
    EXPECT_GE(window.distance, 0.f) << "the game did not end";
    EXPECT_EQ(window.distance, replay.distance);
}

}  // namespace
