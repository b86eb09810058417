#include "platform/render/Texture.h"
#include "platform/storage/SettingsStore.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Headless frames are 1280 × 720 and the game camera rests 5 units right of and 2 above the
// jelly, so a jelly resting at the start sits at about (366, 222) on screen. The first level
// opens with two small pits (at x 8–10 and 17–19) over spikes.
//
// A full pull straight to the left: the jelly skims right and drops into the first pit.
constexpr const char* kIntoFirstPit =
    "120 down 366 222\n"
    "124 move 300 222\n"
    "128 move 20 222\n"
    "132 up 20 222\n";
// A full pull down and to the left lobs the jelly over the first pit; it lands short of the
// second and stays (at about x 14.5), and once the camera has caught up a short pull down
// and to the left hops it into the second pit.
constexpr const char* kIntoSecondPit =
    "120 down 366 222\n"
    "124 move 300 150\n"
    "128 move 66 0\n"
    "132 up 66 0\n"
    "290 down 385 220\n"
    "293 move 370 210\n"
    "296 move 300 120\n"
    "300 up 300 120\n";
// Both deaths come before frame 360; the game-over panel has slid in by the last frame.
constexpr int kFrames = 420;

/// Plays the game scene with a pointer script, headless, with a fixed seed and its own data
/// folder (kept across the runs of one test, like a player's).
class JellyFlingTest : public ::testing::Test {
protected:
    /// Runs the binary on the script; the exit code, or -1 when it did not exit normally.
    int play(const std::string& script, const std::string& runName, bool screenshot = false) {
        const fs::path input = dir_ / (runName + ".input");
        std::ofstream(input) << script;
        log_ = dir_ / (runName + ".log");
        screenshot_ = dir_ / (runName + ".png");
        std::vector<std::string> args{"--headless", "--scene", "Game", "--seed", "7",
                                      "--frames", std::to_string(kFrames), "--data-dir", data().string(),
                                      "--input", input.string(), "--log", log_.string()};
        if (screenshot) args.insert(args.end(), {"--screenshot", screenshot_.string()});
        return runQuivvle(args, dir_ / (runName + ".stderr"));
    }

    fs::path data() const { return dir_ / "data"; }
    std::string log() const { return readFile(log_); }
    qv::SettingsStore stored() const { return qv::SettingsStore(data()); }

    /// True when the last run's final frame shows the game-over panel: its light card covers
    /// the middle of the screen, where the sky or the ground would be during play.
    bool showsGameOverPanel() const {
        auto shot = qv::Texture::loadPng(screenshot_.string());
        if (!shot) return false;
        const std::size_t at = (static_cast<std::size_t>(330) * shot->width() + 640) * 4;  // below the title
        const std::vector<std::uint8_t>& px = shot->pixels();
        return px[at] > 220 && px[at + 1] > 210 && px[at + 2] > 190;
    }

private:
    TempFolder folder_;
    fs::path dir_ = folder_.path();
    fs::path log_;
    fs::path screenshot_;
};

TEST_F(JellyFlingTest, AFlingIntoSpikesEndsTheGameAndStoresTheDistanceAndRecord) {
    ASSERT_EQ(play(kIntoFirstPit, "first", true), 0);
    const std::string firstLog = log();
    EXPECT_NE(firstLog.find("quivvle: ran " + std::to_string(kFrames) + " frames"), std::string::npos) << firstLog;
    EXPECT_EQ(firstLog.find("error"), std::string::npos) << firstLog;
    EXPECT_TRUE(showsGameOverPanel());
    const float first = stored().getFloat("distance", -1.f);
    // The very first game's distance is the record, not a new one, yet the player's first
    // score: it goes to the leaderboard.
    EXPECT_NE(firstLog.find("Reporting score " + std::to_string(static_cast<long long>(first * 100.f)) +
                            " on leaderboard QV_distance"),
              std::string::npos)
        << firstLog;
    EXPECT_GT(first, 8.f);
    EXPECT_LT(first, 10.f);
    EXPECT_EQ(stored().getFloat("maxDistance", -1.f), first);

    // A farther death in the next game is a new record and goes to the leaderboard.
    ASSERT_EQ(play(kIntoSecondPit, "second"), 0);
    const float second = stored().getFloat("distance", -1.f);
    EXPECT_GT(second, 17.f);
    EXPECT_LT(second, 19.f);
    EXPECT_EQ(stored().getFloat("maxDistance", -1.f), second);
    const std::string secondLog = log();
    EXPECT_NE(secondLog.find("Reporting score " + std::to_string(static_cast<long long>(second * 100.f)) +
                             " on leaderboard QV_distance"),
              std::string::npos)
        << secondLog;

    // A shorter game afterwards keeps the record and reports nothing.
    ASSERT_EQ(play(kIntoFirstPit, "third"), 0);
    EXPECT_EQ(stored().getFloat("distance", -1.f), first);
    EXPECT_EQ(stored().getFloat("maxDistance", -1.f), second);
    EXPECT_EQ(log().find("Reporting score"), std::string::npos);
}

TEST_F(JellyFlingTest, WithoutAFlingTheGameGoesOnAndNothingIsStored) {
    ASSERT_EQ(play("", "idle"), 0);
    EXPECT_FALSE(stored().hasKey("distance"));
    EXPECT_EQ(log().find("error"), std::string::npos) << log();
}

}  // namespace
