#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Runs the real binary in a fresh folder (its data folder and log live there).
class BinaryTest : public ::testing::Test {
protected:
    /// The exit code; stderr goes to err(). `env` goes before the binary (an `env ...` command).
    int run(const std::string& args, const std::string& env = {}) {
        std::string cmd = env + " " + shellQuoted(QUIVVLE_BINARY) + " --data-dir " + shellQuoted((dir_ / "data").string()) + " " + args +
                          " >" + shellQuoted((dir_ / "stdout").string()) + " 2>" + shellQuoted((dir_ / "stderr").string());
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err() const { return readFile(dir_ / "stderr"); }
    std::string out() const { return readFile(dir_ / "stdout"); }
    fs::path path(const std::string& name) const { return dir_ / name; }

private:
    TempFolder folder_;
    fs::path dir_ = folder_.path();
};

TEST_F(BinaryTest, HeadlessRunOfATestSceneExitsZeroAndWritesItsLog) {
    std::string logFile = path("out.log").string();
    ASSERT_EQ(run("--headless --frames 60 --scene Empty --log " + shellQuoted(logFile)), 0) << err();
    std::string log = readFile(logFile);
    EXPECT_NE(log.find("quivvle: start scene=Empty headless"), std::string::npos) << log;
    EXPECT_NE(log.find("quivvle: ran 60 frames\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("[content]"), std::string::npos) << log;
}

// A player's terminal gets the run's start and end and what went wrong; the developer log's
// every sprite and sound goes to --log, or to the terminal too when asked for with -v.
TEST_F(BinaryTest, TheTerminalShowsTheStartTheEndAndErrorsUnlessAskedForEverything) {
    struct Case {
        const char* flag;
        bool everything;
    };
    for (const Case& c : {Case{"", false}, Case{"-v", true}, Case{"--verbose", true}}) {
        const std::string logFile = path(std::string("game") + c.flag + ".log").string();
        ASSERT_EQ(run(std::string("--headless --frames 30 --seed 1 --scene Game ") + c.flag + " --log " + shellQuoted(logFile)), 0)
            << err();
        const std::string log = readFile(logFile);
        ASSERT_NE(log.find("spritename: "), std::string::npos) << log;
        if (c.everything) {
            EXPECT_EQ(err(), log) << c.flag;
            continue;
        }
        std::istringstream lines(err());
        std::vector<std::string> shown;
        for (std::string line; std::getline(lines, line);) shown.push_back(line);
        ASSERT_GE(shown.size(), 2u) << err();
        EXPECT_EQ(shown.front(), "quivvle: start scene=Game headless seed=1") << err();
        EXPECT_EQ(shown.back(), "quivvle: ran 30 frames") << err();
        for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
            EXPECT_EQ(shown[i].rfind("error: ", 0), 0u) << shown[i];
            EXPECT_NE(log.find(shown[i] + "\n"), std::string::npos) << shown[i];
        }
    }
}

struct BadRun {
    const char* name;
    const char* args;
    const char* message;
};
// GoogleTest finds this by its name and uses it to show the arguments when a case fails, in place
// of the raw bytes of the struct.
void PrintTo(const BadRun& r, std::ostream* os) { *os << r.args; }

class BadRuns : public BinaryTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(BadRuns, GiveOneLineOnStderrAndExitTwo) {
    EXPECT_EQ(run(GetParam().args), 2);
    std::string e = err();
    ASSERT_FALSE(e.empty());
    // The first newline must also be the last character. The check for an empty text above has to
    // stop the test first, since size() - 1 would wrap around.
    EXPECT_EQ(e.find('\n'), e.size() - 1) << e;  // exactly one line
    // rfind with position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(e.rfind("quivvle: ", 0), 0u) << e;
    EXPECT_NE(e.find(GetParam().message), std::string::npos) << e;
}

// The message is a fragment that may stand anywhere in the line; the common prefix is checked
// separately.
const BadRun kBadRuns[] = {
    {"unknown_option", "--headless --bogus", "unknown option --bogus"},
    {"missing_value", "--headless --frames", "--frames needs a value"},
    {"bad_number", "--headless --frames ten", "bad value for --frames"},
    {"negative_seed", "--headless --seed -1", "bad value for --seed"},
    {"unknown_theme", "--headless --theme random", "bad value for --theme"},
    {"size_without_x", "--headless --size 1280", "bad value for --size"},
    {"size_too_small", "--headless --size 8x720", "bad value for --size"},
    {"missing_scene", "--headless --frames 1 --scene Nope", "no scene \"Nope\""},
    {"missing_content", "--headless --content /nonexistent-quivvle-content", "no content folder at /nonexistent-quivvle-content"},
    {"unwritable_log", "--headless --log /nonexistent-quivvle-dir/out.log", "cannot write the log file"},
    {"scene_name_with_separator", "--headless --frames 1 --scene ../Empty", "no scene \"../Empty\""},
    {"unusable_data_dir", "--headless --frames 1 --scene Empty --data-dir /dev/null/quivvle",
     "cannot use the data folder /dev/null/quivvle"},
};

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadRuns, ::testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a display SDL falls back to drawing nowhere: the window game ran on unseen at
// hundreds of frames a second, and said nothing.
TEST_F(BinaryTest, AWindowWithoutADisplayIsOneLineAndExitTwo) {
    fs::create_directories(path("runtime"));
    // A bare environment names no X server, no Wayland compositor and no video driver, and an
    // empty runtime folder holds no compositor's socket.
    EXPECT_EQ(run("--frames 30 --scene Empty", "env -i XDG_RUNTIME_DIR=" + shellQuoted(path("runtime").string())), 2);
    EXPECT_EQ(err(), "quivvle: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one); "
                     "--headless plays without one\n");
    // Asked for by name (as the suite asks for it), the invisible driver still runs the window build.
    EXPECT_EQ(run("--frames 30 --scene Empty"), 0) << err();
}

// A folder used to play as an empty script: the run went on as if nobody touched the game.
TEST_F(BinaryTest, AnInputScriptThatIsAFolderIsRefused) {
    // An empty name gives the test's own folder, which exists, so the refusal is about its kind
    // and not about a missing path.
    EXPECT_EQ(run("--headless --frames 1 --scene Empty --input " + shellQuoted(path("").string())), 2);
    EXPECT_NE(err().find("quivvle: cannot use the input script"), std::string::npos) << err();
}

// A phone held upright shows the game's 4:3 frame across its width; a 20:9 phone all of it.
TEST_F(BinaryTest, TheScreenshotIsTheFrameTheSizeGives) {
    struct Case { const char* size; unsigned width, height; };
    // 1080 wide at 4:3 gives 1080 * 3 / 4 = 810 rows, while 2400x1080 is 20:9 and keeps its full
    // size.
    for (const Case& c : {Case{"1080x2400", 1080, 810}, Case{"2400x1080", 2400, 1080}}) {
        const fs::path shot = path(std::string("shot-") + c.size + ".png");
        ASSERT_EQ(run(std::string("--headless --frames 2 --scene Empty --size ") + c.size + " --screenshot " +
                      shellQuoted(shot.string())),
                  0)
            << err();
        std::ifstream png(shot, std::ios::binary);
        // A PNG starts with an 8-byte signature and the 8-byte head of its IHDR chunk, then width
        // at byte 16 and height at byte 20, so 24 bytes are enough. If the file can't be read the
        // zeros stay and the comparisons fail.
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        // PNG numbers are big-endian: 1080 is stored as 0, 0, 4, 56, and 4 * 256 + 56 gives it
        // back. The casts keep the shift by 24 out of the sign bit of an int.
        auto big = [&](int at) { return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 | header[at + 3]; };
        EXPECT_EQ(big(16), c.width) << c.size;
        EXPECT_EQ(big(20), c.height) << c.size;
    }
}

// The picture is written beside its path and renamed over it, which replaced whatever stood
// there: run as root, --screenshot /dev/null turned the device into a PNG.
TEST_F(BinaryTest, AScreenshotNeverReplacesWhatIsNotAPlainFile) {
    const fs::path pipe = path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(run("--headless --frames 2 --scene Empty --screenshot " + shellQuoted(pipe.string())), 2);
    EXPECT_NE(err().find("quivvle: cannot write the screenshot " + pipe.string()), std::string::npos) << err();
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(BinaryTest, HelpListsEveryOption) {
    ASSERT_EQ(run("--help"), 0);
    for (const char* option : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--log", "--content", "--input",
                               "--screenshot", "--size", "--verbose", "--help"})
        EXPECT_NE(out().find(option), std::string::npos) << option;
}

}  // namespace
