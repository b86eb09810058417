#include "platform/storage/SettingsStore.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 600;
// Only the game scene carries the leaderboard component, which signs in on every load of it.
constexpr const char* kGameSceneLoaded = "Authenticated, checking achievements";
const std::string kBought = "australia_flag-png-square-xs";

/// tests/fixtures/e2e/players.input on the real binary, headless, from the menu.
TEST(PlayersTest, FromTheMenuAPlayerScrollsBuysSelectsAndPlaysTheNextFlag) {
    TempFolder dir;
    const fs::path data = dir / "data";
    const fs::path logFile = dir / "run.log";
    {
        fs::create_directories(data);
        qv::SettingsStore before(data);
        before.setInt("points", 30);
        before.setFloat("maxDistance", 25.f);
        before.setFloat("cameraX", 0.f);
        ASSERT_TRUE(before.save());
    }
    const int code = runQuivvle({"--headless", "--seed", "1", "--frames", std::to_string(kFrames), "--input",
                                 std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/players.input", "--data-dir", data.string(),
                                 "--log", logFile.string()},
                                dir / "stderr");
    ASSERT_EQ(code, 0) << readFile(dir / "stderr");
    const std::string log = readFile(logFile);
    EXPECT_EQ(log.find("[input]"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;

    // The screen opens on the first flag, where it was left; the drag's release picks the
    // second; then the purchase, and the game loads after it.
    const std::size_t opened = log.find("\nargentina_flag-png-square-xs\n");
    ASSERT_NE(opened, std::string::npos) << log;
    const std::size_t picked = log.find("OnPointerUp\n" + kBought + "\n", opened);
    ASSERT_NE(picked, std::string::npos) << log;
    const std::size_t bought = log.find("No Ad Support", picked);
    ASSERT_NE(bought, std::string::npos) << log;
    EXPECT_NE(log.find(kGameSceneLoaded, bought), std::string::npos) << log;

    const qv::SettingsStore stored(data);
    EXPECT_EQ(stored.getInt("points", -1), 5);
    EXPECT_EQ(stored.getInt(kBought + "Locked", -1), 0);
    EXPECT_EQ(stored.getString("PlayerName", ""), kBought);
    EXPECT_NEAR(stored.getFloat("cameraX", -1.f), 2.f, 0.1f);
}

}  // namespace
