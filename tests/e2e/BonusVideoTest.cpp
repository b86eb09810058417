#include "platform/storage/SettingsStore.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The playthrough's first game dies in the pit at x 54 (bonus +10); its game-over panel has
// slid in by frame 2490.
constexpr int kPlaythroughRestartFrame = 2500;
constexpr const char* kBonusPress = "2492 down 640 320\n2494 up 640 320\n";
// The video runs 5 s from about frame 2495; its close button sits in the top-right corner.
constexpr const char* kCloseAfterCountdown = "2810 down 1227 673\n2812 up 1227 673\n";
constexpr int kFrames = 2840;

class BonusVideoTest : public ::testing::Test {
protected:
    /// The playthrough's first game up to its game-over panel, then `extra` lines.
    fs::path script(const std::string& name, const std::string& extra) {
        std::ifstream in(std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input");
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            int frame = -1;
            if (std::istringstream(line) >> frame && frame >= kPlaythroughRestartFrame) break;
            out << line << '\n';
        }
        out << extra;
        fs::path file = dir_ / name;
        std::ofstream(file) << out.str();
        return file;
    }
    /// Runs the script headless with seed 1; returns the stored points and fills the log.
    int run(const std::string& name, const std::string& extra, std::string& log) {
        const fs::path data = dir_ / (name + "-data");
        const fs::path logFile = dir_ / (name + ".log");
        const int code = runQuivvle({"--headless", "--seed", "1", "--frames", std::to_string(kFrames), "--input",
                                     script(name, extra).string(), "--data-dir", data.string(), "--log",
                                     logFile.string()},
                                    dir_ / (name + ".stderr"));
        EXPECT_EQ(code, 0) << readFile(dir_ / (name + ".stderr"));
        log = readFile(logFile);
        return qv::SettingsStore(data).getInt("points", -1);
    }

    TempFolder folder_;
    fs::path dir_ = folder_.path();
};

TEST_F(BonusVideoTest, WatchingTheVideoAfterADeathPastTenMetresAddsTheBonusToTheStoredPoints) {
    std::string plainLog, bonusLog;
    const int withoutVideo = run("plain", "", plainLog);
    const int withVideo = run("bonus", std::string(kBonusPress) + kCloseAfterCountdown, bonusLog);

    EXPECT_EQ(plainLog.find("HandleRewardBasedVideoOpened"), std::string::npos) << plainLog;
    ASSERT_NE(bonusLog.find("HandleRewardBasedVideoRewarded event received"), std::string::npos) << bonusLog;
    EXPECT_NE(bonusLog.find("HandleRewardBasedVideoClosed event received"), std::string::npos) << bonusLog;
    EXPECT_NE(bonusLog.find("ExtraPointCount: 10"), std::string::npos) << bonusLog;
    EXPECT_EQ(bonusLog.find("error"), std::string::npos) << bonusLog;
    ASSERT_GE(withoutVideo, 1);
    EXPECT_EQ(withVideo, withoutVideo + 10);
}

}  // namespace
