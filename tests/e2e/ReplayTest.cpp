#include "support/QuivvleRun.h"
#include "support/ShortLevel.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 2100;  // the playthrough's length: a first game to its restart

// The file's lines with one text taken out wherever it stands (the run's own folder).
std::vector<std::string> linesWithout(const fs::path& file, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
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
            << readFile(dir / (name + ".err"));
    }

    const std::vector<std::string> first = linesWithout(dir / "first.log", (dir / "first").string());
    const std::vector<std::string> replay = linesWithout(dir / "replay.log", (dir / "replay").string());
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first, replay);
    EXPECT_NE(readFile(dir / "first.log").find("maxDistance:"), std::string::npos) << "the game did not end";
    for (const char* stored : {"settings.json", "leaderboard.json"})
        EXPECT_EQ(readFile(dir / "first" / stored), readFile(dir / "replay" / stored)) << stored;
    // The replay records what it played: the same events, under the same frames.
    EXPECT_EQ(linesWithout(dir / "first.input", "first.input"), linesWithout(dir / "replay.input", "replay.input"));
}

std::string playthrough() { return std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input"; }

// Runs the game where no file may grow past `bytes` (a disk that fills up during the run): its
// exit code, and its stderr in `err` (through a pipe, which the limit does not cut short).
int runWithFilesUpTo(rlim_t bytes, std::vector<std::string> args, std::string& err) {
    args.insert(args.begin(), QUIVVLE_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char chunk[4096];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) err.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A recording that did not reach the disk is a failed run, said on the terminal, not exit 0
// beside an empty or cut file.
TEST(ReplayTest, ARecordingThatCannotBeWrittenFailsTheRun) {
    TempFolder dir;
    const std::vector<std::string> common = {"--headless", "--seed", "1", "--frames", "2100", "--input", playthrough(),
                                             "--data-dir", (dir / "data").string()};
    // Full before the run: refused before it starts.
    std::vector<std::string> full = common;
    full.insert(full.end(), {"--record", "/dev/full"});
    EXPECT_EQ(runQuivvle(full, dir / "full.err"), 2);
    EXPECT_EQ(readFile(dir / "full.err"), "quivvle: cannot record to /dev/full: No space left on device\n");

    // Full during the run: the first failure is logged at once and the run ends in failure.
    const fs::path cut = dir / "cut.input";
    std::vector<std::string> filling = common;
    filling.insert(filling.end(), {"--record", cut.string()});
    // Room for the first line (about 60 bytes and the path) and a few events of the ~700 to come.
    std::string err;
    EXPECT_EQ(runWithFilesUpTo(60 + cut.string().size() + 150, filling, err), 2);
    EXPECT_NE(err.find("error: [input] cannot write the recording " + cut.string() + ": File too large"), std::string::npos)
        << err;
    EXPECT_NE(err.find("quivvle: the recording " + cut.string() + " is incomplete: File too large\n"), std::string::npos)
        << err;
}

// The script being played is read once at the start; writing the run's recording, log or
// picture over it destroyed it, however the two paths were spelled.
TEST(ReplayTest, TheScriptBeingPlayedIsNeverWrittenOver) {
    TempFolder dir;
    const fs::path script = dir / "play.input";
    fs::copy_file(playthrough(), script);
    fs::create_symlink(script, dir / "link.input");
    fs::create_hard_link(script, dir / "hard.input");
    const std::string original = readFile(script);
    struct Case {
        const char* option;
        std::string file;
    };
    const Case cases[] = {{"--record", script.string()},
                          {"--record", (dir / "." / "play.input").string()},
                          {"--record", (dir / "sub" / ".." / "play.input").string()},
                          {"--record", (dir / "link.input").string()},
                          {"--record", (dir / "hard.input").string()},
                          {"--log", (dir / "link.input").string()},
                          {"--screenshot", script.string()}};
    fs::create_directories(dir / "sub");
    for (const Case& c : cases) {
        const int code = runQuivvle({"--headless", "--frames", "30", "--input", script.string(), c.option, c.file,
                                     "--data-dir", (dir / "data").string()},
                                    dir / "stderr");
        EXPECT_EQ(code, 2) << c.option << " " << c.file;
        EXPECT_EQ(readFile(dir / "stderr"), std::string("quivvle: ") + c.option + " " + c.file + " is the file of --input " +
                                                    script.string() + "; each needs its own\n");
        ASSERT_EQ(readFile(script), original) << c.option << " " << c.file;
    }
    // A device is a stream, not a file written over: two outputs may both go nowhere.
    EXPECT_EQ(runQuivvle({"--headless", "--frames", "30", "--input", script.string(), "--record", "/dev/null", "--log",
                          "/dev/null", "--data-dir", (dir / "data").string()},
                         dir / "stderr"),
              0)
        << readFile(dir / "stderr");
}

// The recording's first line shows the command that plays it again, with the path in it: a
// newline in the path ended that comment and left a line no script may hold.
TEST(ReplayTest, ARecordingUnderAnyNamePlaysBack) {
    TempFolder dir;
    for (const std::string name : {"two\nlines.input", "it's #1 $HOME.input", "tab\tand\x7f.input"}) {
        const fs::path file = dir / name;
        std::vector<std::string> args = {"--headless", "--seed", "1", "--frames", "300", "--input", playthrough(),
                                         "--record", file.string(), "--data-dir", (dir / "first").string()};
        ASSERT_EQ(runQuivvle(args, dir / "first.err"), 0) << readFile(dir / "first.err");
        args = {"--headless", "--seed", "1", "--frames", "300", "--input", file.string(), "--data-dir", (dir / "replay").string()};
        EXPECT_EQ(runQuivvle(args, dir / "replay.err"), 0) << name << "\n" << readFile(dir / "replay.err");
    }
}

}  // namespace

namespace {

// Frames (the "N: " that --log-frames puts first) with at least one line holding the text.
int framesWith(const std::vector<std::string>& lines, const std::string& text) {
    std::set<std::string> frames;
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) frames.insert(l.substr(0, l.find(':')));
    return static_cast<int>(frames.size());
}

// A game the autoplayer plays across restart-portal passes (a short level, every level drawn
// anew), recorded and played again from the recording alone: the same lines at the same frames
// (the autoplayer's own decision lines aside) and the same stored files.
TEST(ReplayTest, AnAutoplayedRunAcrossPortalPassesPlaysBackFrameForFrame) {
    TempFolder dir;
    const fs::path content = shortLevelContent(dir.path(), 2);
    constexpr int kAutoplayFrames = 3000;
    struct Run {
        const char* name;
        std::vector<std::string> play;
    };
    const Run runs[] = {{"first", {"--autoplay"}}, {"replay", {"--input", (dir / "first.input").string()}}};
    for (const Run& r : runs) {
        const std::string name = r.name;
        std::vector<std::string> args = {"--headless", "--seed", "7", "--frames", std::to_string(kAutoplayFrames),
                                         "--content", content.string(), "--record", (dir / (name + ".input")).string(),
                                         "--data-dir", (dir / name).string(), "--log", (dir / (name + ".log")).string(),
                                         "--log-frames"};
        args.insert(args.end(), r.play.begin(), r.play.end());
        ASSERT_EQ(runQuivvle(args, dir / (name + ".err")), 0) << readFile(dir / (name + ".err"));
    }
    std::vector<std::string> first = linesWithout(dir / "first.log", (dir / "first").string());
    const std::vector<std::string> replay = linesWithout(dir / "replay.log", (dir / "replay").string());
    // Every level is themed in the frame it is built: at the start of a game and at each pass.
    const int games = framesWith(first, "[autoplay] press Play") + framesWith(first, "[autoplay] press Restart");
    EXPECT_GE(framesWith(first, "applying theme:") - games, 2) << "fewer than two portal passes";
    std::erase_if(first, [](const std::string& l) { return l.find("[autoplay]") != std::string::npos; });
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first, replay);
    for (const char* stored : {"settings.json", "leaderboard.json"})
        EXPECT_EQ(readFile(dir / "first" / stored), readFile(dir / "replay" / stored)) << stored;
    EXPECT_EQ(linesWithout(dir / "first.input", "first.input"), linesWithout(dir / "replay.input", "replay.input"));
}

}  // namespace
