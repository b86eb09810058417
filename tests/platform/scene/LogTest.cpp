/*
 * Checks where a log line goes: to a Capture in memory, to an open file and to the terminal. The
 * log is one static object, so a test that opens the file or turns the echo on has to undo that
 * before it ends.
 */
#include "platform/scene/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qv;

namespace {

// Opens the file a second time, beside the log's own handle; a file that cannot be opened reads as
// an empty string.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, CaptureSeesLinesVerbatimAndCountsExactLines) {
    Log::Capture capture;
    Log::info("[test] one");
    Log::error("scene doesn't exist");
    Log::info("[test] one");
    // A capture holds an error without the "error: " that the file puts before it.
    EXPECT_EQ(capture.text(), "[test] one\nscene doesn't exist\n[test] one\n");
    EXPECT_EQ(capture.count("[test] one"), 2);
    EXPECT_EQ(capture.count("[test]"), 0) << "count wants whole lines";
    EXPECT_TRUE(capture.contains("doesn't"));
}

TEST(Log, FileHasEveryLineWhileStillOpen) {
    TempFolder folder;
    auto path = folder / "quivvle.log";
    ASSERT_TRUE(Log::openFile(path.string()));
    Log::info("first");
    Log::error("second");
    // Read before closing: a killed process leaves exactly this behind.
    EXPECT_EQ(readAll(path), "first\nerror: second\n");
    Log::closeFile();
}

TEST(Log, DetailLinesReachTheFileAndSinksButNeverTheTerminal) {
    TempFolder folder;
    auto path = folder / "quivvle.log";
    ASSERT_TRUE(Log::openFile(path.string()));
    Log::Capture capture;
    Log::setEcho(Log::Echo::Everything);  // the test program keeps quiet; this test wants the terminal
    // Capturing has to start before the two lines and be ended by GetCapturedStderr(), which also
    // returns the text.
    testing::internal::CaptureStderr();
    Log::info("[test] said");
    Log::detail("[test] a decision");
    const std::string terminal = testing::internal::GetCapturedStderr();
    Log::setEcho(Log::Echo::Nothing);
    Log::closeFile();
    EXPECT_EQ(terminal, "[test] said\n");
    EXPECT_EQ(readAll(path), "[test] said\n[test] a decision\n");
    EXPECT_EQ(capture.text(), "[test] said\n[test] a decision\n");
}

TEST(Log, AnUnwritablePathIsRefused) {
    EXPECT_FALSE(Log::openFile("/nonexistent-dir/quivvle.log"));
    // There is no file to write to after the refusal; the test passes if this call simply returns.
    Log::info("still fine");
}

}  // namespace
