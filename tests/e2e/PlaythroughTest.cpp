#include "platform/storage/SettingsStore.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


#include <cstddef>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The script plays seed 1's level, whose sticky walls stand at x 27.5, 36.5 and 45.5 (slots 3
// to 5); the pit it dies in spans x 53–55. The restart has loaded the game again well before the end.
constexpr int kFrames = 2770;
// Only the game scene carries the leaderboard component, which signs in on every load of it.
constexpr const char* kGameSceneLoaded = "Authenticated, checking achievements";
constexpr const char* kStuck = "a collision must occur to stick first";

std::size_t countOf(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
    return n;
}

/// A first game from the menu to the restart, played by tests/fixtures/e2e/playthrough.input
/// on the real binary, headless, with a fresh data folder.
class PlaythroughTest : public ::testing::Test {
protected:
    TempFolder folder_;
    fs::path dir_ = folder_.path();
};

TEST_F(PlaythroughTest, AFirstGameFromTheMenuFlingsSticksScoresDiesAndRestarts) {
    const fs::path logFile = dir_ / "run.log";
    const fs::path data = dir_ / "data";
    const int code = runQuivvle({"--headless", "--seed", "1", "--frames", std::to_string(kFrames), "--input",
                                 std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input", "--data-dir",
                                 data.string(), "--log", logFile.string()},
                                dir_ / "stderr");
    ASSERT_EQ(code, 0) << readFile(dir_ / "stderr");
    const std::string log = readFile(logFile);
    EXPECT_EQ(log.rfind("quivvle: start scene=Main headless seed=1\n", 0), 0u) << log;
    EXPECT_NE(log.find("quivvle: ran " + std::to_string(kFrames) + " frames"), std::string::npos) << log;
    EXPECT_EQ(log.find("[input]"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;

    // Play on the menu loads the game; a stick on the wall comes in it; Restart on the
    // game-over panel loads the game a second time (Menu would load the menu instead).
    const std::size_t firstGame = log.find(kGameSceneLoaded);
    ASSERT_NE(firstGame, std::string::npos) << log;
    const std::size_t stuck = log.find(kStuck, firstGame);
    ASSERT_NE(stuck, std::string::npos) << log;
    EXPECT_NE(log.find(kGameSceneLoaded, stuck), std::string::npos) << log;
    EXPECT_EQ(countOf(log, kGameSceneLoaded), 2u) << log;
    // A first game's distance is the record itself, not a new one, but the player's first
    // score: it is reported once.
    EXPECT_EQ(countOf(log, "Reporting score"), 1u) << log;

    // The game is heard: the buttons click, landings thud, stars chime, the death splats once.
    const std::size_t play = log.find("playSound: click");
    ASSERT_NE(play, std::string::npos) << log;
    EXPECT_LT(play, firstGame) << log;
    EXPECT_NE(log.find("playSound: thud", firstGame), std::string::npos) << log;
    EXPECT_EQ(countOf(log, "playSound: chime"), static_cast<std::size_t>(qv::SettingsStore(data).getInt("points", -1)))
        << log;
    EXPECT_EQ(countOf(log, "playSound: splat"), 1u) << log;

    // Only the death stores the distance: it lies past the sticky wall, in the pit beyond it.
    const qv::SettingsStore stored(data);
    ASSERT_TRUE(stored.hasKey("distance"));
    const float distance = stored.getFloat("distance", -1.f);
    EXPECT_GT(distance, 47.f);
    EXPECT_LT(distance, 56.f);
    EXPECT_EQ(stored.getFloat("maxDistance", -1.f), distance);
    // Stars flown through on the way are kept, each once: the pieces up to the pit hold 6.
    const int points = stored.getInt("points", -1);
    EXPECT_GE(points, 1);
    EXPECT_LE(points, 6);
}

}  // namespace
