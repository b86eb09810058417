#pragma once

#include "Runtime.h"

#include <optional>
#include <string>

/// What the command line asks of one run.
struct CommandLine {
    RuntimeOptions runtime;
    std::string scene;    // empty: the first scene of the list ("Main")
    int frames = 0;       // 0: until quit (headless: at most kHeadlessFrameCap)
    std::string logFile;  // empty: the log goes to stderr only
    std::string inputFile;       // scripted pointer and key events (README: "Scripted input")
    std::string screenshotFile;  // the last frame as a PNG
    std::string recordFile;      // where to record the pointer and key events as a script
    bool logFrames = false;      // the log file's lines start with their frame number
    bool verbose = false;        // the whole developer log on stderr, not only notices and errors
    bool autoplay = false;       // the game plays itself through the pointer
    int width = 1280;            // --size: the window, or the headless screen (pixels)
    int height = 720;
    bool help = false;
};

/// A headless run without --frames stops here (10 minutes of 1/60 s frames), so a script
/// that never quits cannot hang a test machine.
inline constexpr int kHeadlessFrameCap = 36000;

/// Reads the options; nothing and a one-line message in `error` when they are wrong.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);
/// The --help text: every option with its meaning.
std::string commandLineUsage();
