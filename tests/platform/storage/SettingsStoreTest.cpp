/*
 * Stores typed values under string keys and checks that they come back from disk after saves,
 * damage, failed writes and a killed process. Setters change the values in memory; save writes
 * them to a .tmp sibling that replaces the main file, and the earlier good file becomes the .bak
 * copy. Opening a store reads the main file, moves a damaged one to a numbered name and falls back
 * to the backup. Tests therefore often save, open a second store on the same folder and read from
 * that.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/scene/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using qv::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder / SettingsStore::fileName; }
    std::filesystem::path sibling(const std::string& suffix) const { return folder / (SettingsStore::fileName + suffix); }
    // A second store on the same folder has only the disk to go by, so it shows what was really
    // saved.
    SettingsStore reopen() const { return SettingsStore(folder.path()); }

    TempFolder folder;
};

TEST_F(SettingsStoreTest, AbsentKeysReadTheCallersDefault) {
    SettingsStore store(folder.path());
    EXPECT_FALSE(store.hasKey("points"));
    EXPECT_EQ(store.getInt("points", 10), 10);
    EXPECT_EQ(store.getFloat("Music_volume", 1.f), 1.f);
    EXPECT_EQ(store.getString("PlayerName", "south-korea_flag-png-square-xs"), "south-korea_flag-png-square-xs");
}

TEST_F(SettingsStoreTest, AStoredZeroIsReadAsStoredNotAsTheDefault) {
    // The defaults asked for here differ from what was stored, so a store that took a zero for an
    // absent key would return 7, 1 or "default".
    auto expectZeros = [](const SettingsStore& store) {
        EXPECT_TRUE(store.hasKey("points"));
        EXPECT_EQ(store.getInt("points", 7), 0);
        EXPECT_EQ(store.getFloat("Music_volume", 1.f), 0.f);
        EXPECT_EQ(store.getString("PlayerName", "default"), "");
    };
    SettingsStore store(folder.path());
    store.setInt("points", 0);
    store.setFloat("Music_volume", 0.f);
    store.setString("PlayerName", "");
    expectZeros(store);
    ASSERT_TRUE(store.save());
    expectZeros(reopen());
}

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndReloadWithTheirTypes) {
    SettingsStore store(folder.path());
    // The outermost int values, a float such as 0.1 that binary cannot hold exactly, and the
    // largest float show whether the text form loses range or digits.
    store.setInt("min", INT_MIN);
    store.setInt("max", INT_MAX);
    store.setFloat("tenth", 0.1f);
    store.setFloat("tiny", -1e-30f);
    store.setFloat("huge", std::numeric_limits<float>::max());
    store.setFloat("whole", 3.f);
    store.setString("name", "bg_desert");
    ASSERT_TRUE(store.save());

    SettingsStore reloaded = reopen();
    EXPECT_EQ(reloaded.getInt("min"), INT_MIN);
    EXPECT_EQ(reloaded.getInt("max"), INT_MAX);
    EXPECT_EQ(reloaded.getFloat("tenth"), 0.1f);
    EXPECT_EQ(reloaded.getFloat("tiny"), -1e-30f);
    EXPECT_EQ(reloaded.getFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(reloaded.getString("name"), "bg_desert");

    // A whole float stays a float: reading it as an integer is a type fault, not a value.
    qv::Log::Capture log;
    EXPECT_EQ(reloaded.getInt("whole", -1), -1);
    EXPECT_EQ(reloaded.getFloat("whole"), 3.f);
    EXPECT_TRUE(log.contains("[storage]"));
}

TEST_F(SettingsStoreTest, WritesReplaceTheValueAndItsType) {
    SettingsStore store(folder.path());
    store.setInt("cameraX", 4);
    // A key holds one value of one type. The float takes the place of the int, so getInt falls
    // back to its default, -1.
    store.setFloat("cameraX", 2.5f);
    EXPECT_EQ(store.getFloat("cameraX"), 2.5f);
    EXPECT_EQ(store.getInt("cameraX", -1), -1);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLeaveKeysAbsentAfterReload) {
    SettingsStore store(folder.path());
    store.setInt("points", 12);
    store.setFloat("maxDistance", 88.5f);
    store.setString("PlayerName", "flag");
    store.setInt("flagLocked", 0);
    ASSERT_TRUE(store.save());

    // Deleting one key must not touch the others, and the save has to carry the absence to disk.
    store.deleteKey("flagLocked");
    EXPECT_FALSE(store.hasKey("flagLocked"));
    EXPECT_TRUE(store.hasKey("points"));
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(reopen().hasKey("flagLocked"));
    EXPECT_EQ(reopen().getInt("points"), 12);

    store.deleteAll();
    EXPECT_EQ(store.getInt("points", 0), 0);
    ASSERT_TRUE(store.save());
    SettingsStore reloaded = reopen();
    for (const char* key : {"points", "maxDistance", "PlayerName", "flagLocked"}) EXPECT_FALSE(reloaded.hasKey(key)) << key;
}

TEST_F(SettingsStoreTest, KeysAndTextWithOddCharactersRoundTrip) {
    const std::string keys[] = {"quote\"inside", "back\\slash", "ключ", "flag 🙂 emoji", "", "line\nbreak\ttab",
                                "{\"version\":1}"};
    SettingsStore store(folder.path());
    int i = 0;
    // Each key gets its own number, 1 to 7, so two keys that ended up as one would show as a wrong
    // number.
    for (const std::string& key : keys) store.setInt(key, ++i);
    store.setString("text", "\"quoted\" ✓\n");
    ASSERT_TRUE(store.save());

    SettingsStore reloaded = reopen();
    i = 0;
    for (const std::string& key : keys) EXPECT_EQ(reloaded.getInt(key, -1), ++i) << key;
    EXPECT_EQ(reloaded.getString("text"), "\"quoted\" ✓\n");
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefusedSoTheFileStaysReadable) {
    SettingsStore store(folder.path());
    store.setFloat("Music_volume", 0.5f);
    qv::Log::Capture log;
    // JSON has no form for NaN or infinity, so one such value could spoil the whole file. The
    // refusal leaves 0.5 in place and creates no key for the second name.
    store.setFloat("Music_volume", std::numeric_limits<float>::quiet_NaN());
    store.setFloat("Sound_volume", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(log.contains("[storage] refused a non-finite float"));
    ASSERT_TRUE(store.save());
    SettingsStore reloaded = reopen();
    EXPECT_EQ(reloaded.getFloat("Music_volume"), 0.5f);
    EXPECT_FALSE(reloaded.hasKey("Sound_volume"));
}

TEST_F(SettingsStoreTest, AStoreWithoutAFolderKeepsValuesButDoesNotClaimToSave) {
    SettingsStore store;
    store.setInt("points", 3);
    EXPECT_EQ(store.getInt("points"), 3);
    EXPECT_FALSE(store.save());
}

// A store whose file went through two saves: the main file holds points 7, its backup points 5.
class DamagedSettingsTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStore store(folder.path());
        store.setInt("points", 5);
        store.setString("PlayerName", "flag");
        ASSERT_TRUE(store.save());
        // The second save turns the earlier file into the backup, which holds 5 while the main
        // file holds 7, so the number read tells which file was used.
        store.setInt("points", 7);
        ASSERT_TRUE(store.save());
    }
};

TEST_F(DamagedSettingsTest, ADamagedFileIsKeptAsideLoggedAndTheBackupIsUsed) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    // One bad entry condemns the whole file. 3000000000 is above INT_MAX, 2147483647; 1e300 is far
    // above the largest float, about 3.4e38; and the byte 0xff never occurs in UTF-8.
    const Case cases[] = {
        {"empty", ""},
        {"cut short", "{\"version\":1,\"values\":{\"points\":{\"int\":7"},
        {"not an object", "[1, 2, 3]"},
        {"unknown version", "{\"version\":2,\"values\":{}}"},
        {"no values", "{\"version\":1}"},
        {"untyped value", "{\"version\":1,\"values\":{\"points\":7}}"},
        {"int as text", "{\"version\":1,\"values\":{\"points\":{\"int\":\"7\"}}}"},
        {"fraction as int", "{\"version\":1,\"values\":{\"points\":{\"int\":7.5}}}"},
        {"int out of range", "{\"version\":1,\"values\":{\"points\":{\"int\":3000000000}}}"},
        {"float out of range", "{\"version\":1,\"values\":{\"cameraX\":{\"float\":1e300}}}"},
        {"text as number", "{\"version\":1,\"values\":{\"PlayerName\":{\"text\":1}}}"},
        {"two kinds", "{\"version\":1,\"values\":{\"points\":{\"int\":1,\"float\":1.0}}}"},
        {"unknown kind", "{\"version\":1,\"values\":{\"points\":{\"long\":1}}}"},
        {"not UTF-8", "{\"version\":1,\"values\":{\"\xff\":{\"int\":1}}}"},
    };
    const std::string goodBackup = readFile(sibling(".bak"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), c.bytes);
        // Restores the same backup for each round, so one case cannot affect the next.
        writeFile(sibling(".bak"), goodBackup);
        qv::Log::Capture log;
        SettingsStore store = reopen();

        EXPECT_EQ(store.getInt("points"), 5);
        EXPECT_EQ(store.getString("PlayerName"), "flag");
        EXPECT_EQ(readFile(sibling(".damaged-1")), c.bytes);
        EXPECT_TRUE(log.contains("[storage] " + file().string() + " is damaged"));
        EXPECT_TRUE(log.contains("kept as " + sibling(".damaged-1").string()));

        // The next save puts a good main file back and leaves the good backup alone.
        store.setInt("points", 8);
        // The damaged main file was moved away, so there is nothing good to turn into a backup;
        // putting damaged bytes there would cost the last good copy.
        ASSERT_TRUE(store.save());
        EXPECT_EQ(reopen().getInt("points"), 8);
        EXPECT_EQ(readFile(sibling(".bak")), goodBackup);
        // Frees the number 1, or the next round's damaged file would be kept as .damaged-2.
        std::filesystem::remove(sibling(".damaged-1"));
    }
}

TEST_F(DamagedSettingsTest, EveryDamagedFileIsKeptNoneIsOverwritten) {
    writeFile(file(), "first damage");
    (void)reopen();
    // The first name is taken by now, so this one must go to number 2. No save came between, and
    // the backup is still there to read 5 from.
    writeFile(file(), "second damage");
    SettingsStore store = reopen();
    EXPECT_EQ(readFile(sibling(".damaged-1")), "first damage");
    EXPECT_EQ(readFile(sibling(".damaged-2")), "second damage");
    EXPECT_EQ(store.getInt("points"), 5);
}

TEST_F(DamagedSettingsTest, WithBothCopiesDamagedTheStoreStartsEmptyAndKeepsBoth) {
    writeFile(file(), "damaged main");
    writeFile(sibling(".bak"), "damaged backup");
    qv::Log::Capture log;
    // With no good copy the store opens empty rather than failing, and both files remain under
    // their damaged names for rescue.
    SettingsStore store = reopen();
    EXPECT_FALSE(store.hasKey("points"));
    EXPECT_EQ(readFile(sibling(".damaged-1")), "damaged main");
    EXPECT_EQ(readFile(sibling(".bak.damaged-1")), "damaged backup");
    EXPECT_TRUE(log.contains("[storage] no good copy of the settings is left"));
}

TEST_F(SettingsStoreTest, AFailedSaveIsToldOnceAndTheNextSavePointWritesEverything) {
    SettingsStore store(folder.path());
    int told = 0;
    store.setSaveFailedHandler([&] { ++told; });
    store.setInt("points", 5);
    ASSERT_TRUE(store.save());

    // A folder with something in it cannot be renamed over: every save fails while it stands.
    std::filesystem::remove(file());
    std::filesystem::create_directories(file() / "in-the-way");
    qv::Log::Capture log;
    store.setInt("points", 9);
    EXPECT_FALSE(store.save());
    // The handler is not called for a second failure in a row, so told stays 1. Both new values
    // stay in memory.
    store.setFloat("maxDistance", 42.f);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(log.contains("[storage] could not write " + file().string()));
    EXPECT_TRUE(log.contains("[storage] the settings were not saved; the next save tries again"));

    std::filesystem::remove_all(file());
    // The values kept in memory go out together now: points 9 from the first failed save and
    // maxDistance 42 from the second. Success also arms the handler again.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(reopen().getInt("points"), 9);
    EXPECT_EQ(reopen().getFloat("maxDistance"), 42.f);
    EXPECT_EQ(told, 1);

    // A new failure after a good save is news again.
    std::filesystem::create_directories(folder / "blocked");
    std::filesystem::remove(file());
    std::filesystem::rename(folder / "blocked", file());
    std::filesystem::create_directories(file() / "in-the-way");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(told, 2);
}

// The writer dies (SIGKILL) after the new file is on disk and before it replaces the old one.
TEST_F(SettingsStoreTest, ASaveKilledBeforeTheRenameLeavesTheOldValuesReadable) {
    // With an earlier save the old 5 must still be read; without one the key must be absent, so
    // the leftover .tmp is not taken for a save.
    for (bool earlierSave : {true, false}) {
        SCOPED_TRACE(earlierSave ? "over an earlier save" : "first save ever");
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        if (earlierSave) {
            SettingsStore store(folder.path());
            store.setInt("points", 5);
            ASSERT_TRUE(store.save());
        }

        // The child is a separate process, so killing it leaves the test itself running to inspect
        // the folder.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SettingsStore store(folder.path());
            store.setInt("points", 99);
            // SIGKILL cannot be caught, so no cleanup or destructor runs, just as when the system
            // kills the program.
            store.setBeforeReplaceHook([] { raise(SIGKILL); });
            store.save();
            // _exit skips destructors and the test runner's own shutdown in the child, which are
            // the parent's business; status 3 then fails the signal check below.
            _exit(3);  // only reached when the hook did not run
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ASSERT_TRUE(std::filesystem::exists(sibling(".tmp"))) << "the child died before writing";

        SettingsStore reloaded = reopen();
        EXPECT_EQ(reloaded.hasKey("points"), earlierSave);
        EXPECT_EQ(reloaded.getInt("points", -1), earlierSave ? 5 : -1);

        // The leftover temporary file does not stand in the way of the next save.
        reloaded.setInt("points", 6);
        ASSERT_TRUE(reloaded.save());
        EXPECT_EQ(reopen().getInt("points"), 6);
    }
}

}  // namespace
