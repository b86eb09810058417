/*
 * Runs the game as separate processes on a temporary data folder and checks how they lock it, save
 * to it and recover from damage in it. The tests prepare the folder from their own process, then
 * launch the game headless and judge it by exit code, stderr, log and the files left behind.
 * Stores used for preparation live in inner blocks, so they are gone before a game starts.
 */
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/SettingsStore.h"
#include "support/PlainUser.h"
#include "support/QuivvleRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// Waits (a few seconds at most) until someone holds the folder's lock.
bool waitUntilLocked(const fs::path& folder) {
    // 500 tries with 20 ms sleeps give up after about 10 s.
    for (int i = 0; i < 500; ++i) {
        // The probe is a temporary that ends with this condition, so a lock it did get is not kept
        // through the sleep.
        if (!qv::DataFolderLock(folder).held()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class DataFolderRunTest : public ::testing::Test {
protected:
    DataFolderRunTest() { fs::create_directories(data()); }
    fs::path data() const { return dir / "data"; }
    // Sets no frame count, so a test that waits for the run to end by itself appends --frames.
    std::vector<std::string> headless(const std::string& logName) const {
        return {"--headless", "--scene", "Main", "--data-dir", data().string(), "--log", (dir / logName).string()};
    }
    TempFolder dir;
};

TEST_F(DataFolderRunTest, ASecondGameOnTheSameFolderIsRefusedAndTheFirstPlaysOn) {
    {
        qv::SettingsStore store(data());
        store.setInt("points", 12);
        ASSERT_TRUE(store.save());
    }
    const std::string before = readFile(data() / qv::SettingsStore::fileName);
    pid_t first = startQuivvle(headless("first.log"), dir / "first.err");  // runs until told to stop
    ASSERT_GT(first, 0);
    // A started process may not have reached its lock yet; without this wait the second game could
    // take the folder first.
    ASSERT_TRUE(waitUntilLocked(data()));

    std::vector<std::string> second = headless("second.log");
    second.insert(second.end(), {"--frames", "30"});
    EXPECT_EQ(runQuivvle(second, dir / "second.err"), 2);
    EXPECT_EQ(readFile(dir / "second.err"),
              "quivvle: another game is running on the data folder " + data().string() + "\n");
    // The missing log file shows that the refusal came before the second game opened its log.
    EXPECT_FALSE(fs::exists(dir / "second.log")) << "the second game started";
    EXPECT_EQ(readFile(data() / qv::SettingsStore::fileName), before);

    // SIGTERM must end the run in good order: exit code 0, the closing line in the log and the
    // points still 12.
    kill(first, SIGTERM);
    EXPECT_EQ(waitForQuivvle(first), 0) << readFile(dir / "first.err");
    EXPECT_NE(readFile(dir / "first.log").find("quivvle: ran "), std::string::npos);
    EXPECT_EQ(qv::SettingsStore(data()).getInt("points"), 12);
}

TEST_F(DataFolderRunTest, ALockLeftByAKilledGameDoesNotKeepTheNextOneOut) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        qv::DataFolderLock lock(data());
        if (!lock.held()) _exit(3);
        // SIGKILL cannot be caught, so the lock's destructor never runs and only the system can
        // let go of what the child held.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit codes 3 and 4 are normal exits, so a child that got no lock or outlived the signal
    // fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the killed game did not hold the lock";

    std::vector<std::string> args = headless("run.log");
    args.insert(args.end(), {"--frames", "30"});
    EXPECT_EQ(runQuivvle(args, dir / "stderr"), 0) << readFile(dir / "stderr");
}

// A folder the player may read but not write is played: the progress of the run is not kept,
// the saves say so, and what was stored stays as it was.
TEST_F(DataFolderRunTest, AReadOnlyFolderIsPlayedWithItsSavesFailing) {
    {
        qv::SettingsStore store(data());
        store.setInt("points", 12);
        ASSERT_TRUE(store.save());
    }
    const std::string before = readFile(data() / qv::SettingsStore::fileName);
    ASSERT_EQ(chmod(data().c_str(), 0555), 0);

    // From the menu into a game and to its restart: every change of scene saves.
    std::vector<std::string> args = headless("run.log");
    args.insert(args.end(), {"--seed", "1", "--frames", "2100", "--input",
                             std::string(QUIVVLE_TEST_FIXTURES) + "/e2e/playthrough.input"});
    // Root ignores the permission bits, so the run needs a plain user for the 0555 folder to
    // refuse writes.
    const int code = runAsPlainUser([&] { return runQuivvle(args, dir / "stderr"); });
    // Comes before the assertions, since a failed ASSERT returns at once and would leave a folder
    // that cannot be emptied.
    chmod(data().c_str(), 0755);
    ASSERT_EQ(code, 0) << readFile(dir / "stderr");
    const std::string log = readFile(dir / "run.log");
    EXPECT_NE(log.find("quivvle: ran 2100 frames"), std::string::npos) << log;
    EXPECT_NE(log.find("maxDistance:"), std::string::npos) << "the game did not end\n" << log;
    EXPECT_NE(log.find("error: [storage] the settings were not saved"), std::string::npos) << log;
    EXPECT_EQ(readFile(data() / qv::SettingsStore::fileName), before);
}

// A game whose stored files are damaged starts on their backups and keeps going.
TEST_F(DataFolderRunTest, AGameStartsOnTheBackupsOfDamagedFiles) {
    {
        qv::SettingsStore store(data());
        store.setInt("points", 12);
        ASSERT_TRUE(store.save());
        // The second save leaves 30 in the main file and 12 in the backup, so reading 12 at the
        // end proves that the backup was used.
        store.setInt("points", 30);
        ASSERT_TRUE(store.save());
    }
    fs::remove(data() / qv::SettingsStore::fileName);
    // A folder with something inside takes the settings file's name, so it can be neither read as
    // a file nor replaced by a plain rename.
    fs::create_directories(data() / qv::SettingsStore::fileName / "inside");
    // This link opens, but reading it from the start fails because nothing is mapped at address 0.
    fs::create_symlink("/proc/self/mem", data() / "leaderboard.json");

    std::vector<std::string> args = headless("run.log");
    args.insert(args.end(), {"--frames", "60"});
    ASSERT_EQ(runQuivvle(args, dir / "stderr"), 0) << readFile(dir / "stderr");
    const std::string log = readFile(dir / "run.log");
    EXPECT_NE(log.find("quivvle: ran 60 frames"), std::string::npos) << log;
    EXPECT_NE(log.find("[storage] using the backup"), std::string::npos) << log;
    // Saved at exit from the backup's values, beside the damaged copies kept for a look.
    EXPECT_EQ(qv::SettingsStore(data()).getInt("points"), 12);
    EXPECT_TRUE(fs::is_directory(data() / "settings.json.damaged-1"));
    EXPECT_TRUE(fs::is_symlink(data() / "leaderboard.json.damaged-1"));
}

}  // namespace
