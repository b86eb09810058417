/*
 * Writes files in temporary folders and checks that the target ends up with either the whole new
 * content or what stood there before. The new bytes go to a sibling with .tmp added, which is then
 * renamed over the target. The tests disturb one stage at a time, with a missing folder, a blocked
 * rename or an occupied temporary path, and look at what is left on disk.
 */
#include "platform/storage/AtomicWrite.h"

#include "platform/scene/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(AtomicWrite, ReplacesTheFileAndKeepsThePreviousOneWhenAsked) {
    TempFolder folder;
    const auto path = folder / "ShareImage.png";
    const auto previous = folder / "ShareImage.png.old";
    ASSERT_TRUE(qv::writeFileAtomically(path, "first", {.keepPreviousAs = previous}));
    EXPECT_EQ(readFile(path), "first");
    EXPECT_FALSE(std::filesystem::exists(previous));  // nothing was replaced

    // The zero byte in the middle is why the length 7 is given: a plain C string would stop after
    // "se".
    ASSERT_TRUE(qv::writeFileAtomically(path, std::string("se\0cond", 7), {.keepPreviousAs = previous}));
    EXPECT_EQ(readFile(path), std::string("se\0cond", 7));
    EXPECT_EQ(readFile(previous), "first");
    EXPECT_FALSE(std::filesystem::exists(folder / "ShareImage.png.tmp"));
}

TEST(AtomicWrite, AFailedWriteIsReportedAndLeavesNothingBehind) {
    TempFolder folder;
    // The parent folder is missing, and the write must not create it on the way.
    const auto path = folder / "missing-folder" / "file";
    qv::Log::Capture log;
    EXPECT_FALSE(qv::writeFileAtomically(path, "bytes"));
    EXPECT_TRUE(log.contains("[storage] could not write " + path.string()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(AtomicWrite, AFailedRenameKeepsTheOldFile) {
    TempFolder folder;
    const auto path = folder / "target";
    std::filesystem::create_directories(path / "in-the-way");  // a non-empty folder cannot be renamed over
    qv::Log::Capture log;
    EXPECT_FALSE(qv::writeFileAtomically(path, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(path / "in-the-way"));
    EXPECT_FALSE(std::filesystem::exists(folder / "target.tmp"));
}

TEST(AtomicWrite, WhateverStandsAtTheTemporaryPathIsClearedFirst) {
    TempFolder folder;
    const auto path = folder / "settings.json";
    const auto temp = folder / "settings.json.tmp";
    const auto outside = folder / "outside";
    writeFile(outside, "not yours");
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a folder with files in it", [&] { std::filesystem::create_directories(temp / "a" / "b"); }},
        {"a link to another file", [&] { std::filesystem::create_symlink(outside, temp); }},
        {"a file left by a crash", [&] { writeFile(temp, "half a save"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        ASSERT_TRUE(qv::writeFileAtomically(path, c.name));
        EXPECT_EQ(readFile(path), c.name);
        // symlink_status looks at the link itself; exists on the plain path would follow it and
        // report on the target.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        // Writing through the link would have overwritten this file, so the link has to be
        // removed, not followed.
        EXPECT_EQ(readFile(outside), "not yours");
    }
}

}  // namespace
