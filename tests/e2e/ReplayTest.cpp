#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 2100;  // the playthrough's length: a first game to its restart

// The file's lines with one text taken out wherever it stands (the run's own folder).
std::vector<std::string> linesWithout(const fs::path& file, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(readTextFile(file));
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text)) line.erase(at, text.size());
        lines.push_back(line);
    }
    return lines;
}

// The scripted playthrough is recorded, and the recording played again with the same seed:
// both runs log the same lines at the same frames and leave the same stored files.
TEST(ReplayTest, ARecordedRunPlaysBackFrameForFrame) {
    TempFolder dir;
    struct Run {
        const char* name;
        std::string input;
    };
    const Run runs[] = {{"first", std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input"},
                        {"replay", (dir / "first.input").string()}};
    for (const Run& r : runs) {
        const std::string name = r.name;
        ASSERT_EQ(runQuivvle({"--headless", "--seed", "1", "--frames", std::to_string(kFrames), "--input", r.input,
                              "--record", (dir / (name + ".input")).string(), "--data-dir", (dir / name).string(),
                              "--log", (dir / (name + ".log")).string(), "--log-frames"},
                             dir / (name + ".err")),
                  0)
            << readTextFile(dir / (name + ".err"));
    }

    const std::vector<std::string> first = linesWithout(dir / "first.log", (dir / "first").string());
    const std::vector<std::string> replay = linesWithout(dir / "replay.log", (dir / "replay").string());
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first, replay);
    EXPECT_NE(readTextFile(dir / "first.log").find("maxDistance:"), std::string::npos) << "the game did not end";
    for (const char* stored : {"settings.json", "leaderboard.json"})
        EXPECT_EQ(readTextFile(dir / "first" / stored), readTextFile(dir / "replay" / stored)) << stored;
    // The replay records what it played: the same events, under the same frames.
    EXPECT_EQ(linesWithout(dir / "first.input", "first.input"), linesWithout(dir / "replay.input", "replay.input"));
}

}  // namespace
