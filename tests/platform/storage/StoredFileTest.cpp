/*
 * Damages saved files on disk and checks what reopening them gives. Two tables drive the main
 * test: one describes the settings store and the leaderboard, the other the ways to damage a file.
 * Each pair runs in its own temporary folder as save twice, damage, read, read again, with a newly
 * opened store for each read so that the values come from disk. The remaining tests flip single
 * bits of a settings file, load files that carry no checksum, and load a StoredFile directly to
 * see how damaged copies are numbered.
 */
#include "platform/services/LocalLeaderboardService.h"
#include "platform/scene/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both stores of the player's data, each after two saves: the file holds the newer values, its
// backup the older ones. read() says which values a reopened store holds.
struct StoreKind {
    const char* name;
    const char* fileName;
    std::function<void(const fs::path& folder)> saveTwice;
    std::function<std::string(const fs::path& folder)> read;
    const char* newer;  // what read() gives for the file, the backup and an empty store
    const char* older;
    const char* none;
    // The changed-byte damage overwrites the last character of the first match with '8', so this
    // text must occur in the newer file and end in a digit other than 8.
    const char* newerText;  // a piece of the file that holds a newer value
};

const StoreKind kStores[] = {
    {"settings", qv::SettingsStore::fileName,
     [](const fs::path& folder) {
         qv::SettingsStore store(folder);
         store.setInt("points", 5);
         store.setString("PlayerName", "flag");
         ASSERT_TRUE(store.save());
         store.setInt("points", 7);
         ASSERT_TRUE(store.save());
     },
     [](const fs::path& folder) {
         qv::SettingsStore store(folder);
         return std::to_string(store.getInt("points", -1)) + " " + store.getString("PlayerName", "none");
     },
     "7 flag", "5 flag", "-1 none", "\"int\": 7"},
    {"leaderboard", "leaderboard.json",
     [](const fs::path& folder) {
         qv::LocalLeaderboardService board(folder / "leaderboard.json");
         // Each reported score is saved on its own, so two reports leave 500 and 700 in the file
         // and 500 alone in the backup.
         board.reportScore(500, "QV_distance", [](bool ok) { ASSERT_TRUE(ok); });
         board.reportScore(700, "QV_distance", [](bool ok) { ASSERT_TRUE(ok); });
     },
     [](const fs::path& folder) {
         std::string out;
         for (std::int64_t s : qv::LocalLeaderboardService(folder / "leaderboard.json").scores("QV_distance"))
             out += (out.empty() ? "" : " ") + std::to_string(s);
         return out.empty() ? std::string("none") : out;
     },
     "700 500", "500", "none", "700"},
};

// apply() runs after saveTwice(); keepsBackup tells the test whether to expect the older values or
// those of an empty store.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file, const StoreKind& kind)> apply;
    bool keepsBackup;
};

std::string bytesOf(const fs::path& p) { return readFile(p); }

const Damage kDamages[] = {
    // Reads of this file fail with an I/O error.
    {"a read error", [](const fs::path& file, const StoreKind&) {
         fs::remove(file);
         fs::create_symlink("/proc/self/mem", file);
     }, true},
    {"a folder in the file's place", [](const fs::path& file, const StoreKind&) {
         fs::remove(file);
         // The inner folder makes the outer one non-empty, which plain fs::remove cannot delete,
         // so the load has to move it aside whole.
         fs::create_directories(file / "inside");
     }, true},
    {"a changed byte", [](const fs::path& file, const StoreKind& kind) {
         std::string bytes = bytesOf(file);
         std::size_t at = bytes.find(kind.newerText);
         ASSERT_NE(at, std::string::npos) << bytes;
         // Turns 7 into 8 for the settings and 700 into 708 for the leaderboard: still well-formed
         // JSON, so parsing alone would accept it.
         bytes[at + std::string(kind.newerText).size() - 1] = '8';
         writeFile(file, bytes);
     }, true},
    {"a truncated file", [](const fs::path& file, const StoreKind&) {
         fs::resize_file(file, fs::file_size(file) / 2);
     }, true},
    {"a missing backup", [](const fs::path& file, const StoreKind&) {
         // The text breaks off inside a key, and with the .bak gone too there is nothing to
         // recover from.
         writeFile(file, "{\"version\": 1, \"val");
         fs::remove(file.string() + ".bak");
     }, false},
};

TEST(StoredFile, EachDamagedStoreIsKeptAsideAndItsBackupUsed) {
    for (const StoreKind& kind : kStores)
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
            TempFolder folder;
            kind.saveTwice(folder.path());
            ASSERT_EQ(kind.read(folder.path()), kind.newer);
            const fs::path file = folder / kind.fileName;
            damage.apply(file, kind);

            qv::Log::Capture log;
            EXPECT_EQ(kind.read(folder.path()), damage.keepsBackup ? kind.older : kind.none);
            EXPECT_TRUE(log.contains("[storage] " + file.string() + " is damaged")) << log.text();
            EXPECT_TRUE(log.contains("kept as " + file.string() + ".damaged-1")) << log.text();
            // symlink_status looks at the link itself, so the moved /proc/self/mem link counts
            // whatever it points to.
            EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged-1")));
            // What was damaged stays out of the way: the next load reads the backup without a word.
            qv::Log::Capture again;
            EXPECT_EQ(kind.read(folder.path()), damage.keepsBackup ? kind.older : kind.none);
            EXPECT_FALSE(again.contains("is damaged"));
        }
}

// Every single-bit change anywhere in the file is either refused (the backup is used) or leaves
// every value as saved; none loads as good with a value or a key changed.
TEST(StoredFile, NoSingleBitFlipLoadsAsGoodWithChangedValues) {
    TempFolder folder;
    {
        qv::SettingsStore store(folder.path());
        store.setInt("points", 5);
        store.setFloat("cameraX", 1.5f);
        store.setString("PlayerName", "old");
        ASSERT_TRUE(store.save());
        // The two saves differ in every value, so the string from valuesOf() shows which of the
        // files was loaded.
        store.setInt("points", 17);
        store.setFloat("cameraX", 2.25f);
        store.setString("PlayerName", "flag");
        ASSERT_TRUE(store.save());
    }
    const fs::path file = folder / qv::SettingsStore::fileName;
    const std::string good = readFile(file), backup = readFile(file.string() + ".bak");
    auto valuesOf = [&] {
        qv::SettingsStore store(folder.path());
        return std::to_string(store.getInt("points", -1)) + " " + std::to_string(store.getFloat("cameraX", -1.f)) + " " +
               store.getString("PlayerName", "none");
    };
    const std::string saved = valuesOf(), older = "5 1.500000 old";
    qv::Log::Capture quiet;
    int refused = 0;
    for (std::size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = good;
            // For example, bit 0 turns the '7' of 17 (0x37) into '6' (0x36), a valid number that
            // must not load as 16.
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            writeFile(file, flipped);
            writeFile(file.string() + ".bak", backup);
            std::string got = valuesOf();
            ASSERT_TRUE(got == saved || got == older) << "byte " << i << " bit " << bit << ": " << got;
            if (got == older) ++refused;
            // Frees the number for the next pass, as copies would otherwise pile up; removing a
            // file that is not there is no error.
            fs::remove(file.string() + ".damaged-1");
        }
    // Rules out a run in which no flip was refused, which the assertion in the loop would accept.
    EXPECT_GT(refused, 0);
}

// Neither text has a checksum, and both must be taken as they are: the settings with version and
// values, the leaderboard as a bare table of scores.
TEST(StoredFile, FilesWrittenBeforeTheChecksumStillLoad) {
    TempFolder folder;
    writeFile(folder / qv::SettingsStore::fileName, R"({"version": 1, "values": {"points": {"int": 12}}})");
    writeFile(folder / "leaderboard.json", R"({"QV_distance": [91250, 4200]})");
    EXPECT_EQ(qv::SettingsStore(folder.path()).getInt("points"), 12);
    EXPECT_EQ(qv::LocalLeaderboardService(folder / "leaderboard.json").scores("QV_distance"),
              (std::vector<std::int64_t>{91250, 4200}));
}

// Neither text is JSON and there is no backup, so load() returns false both times. The first call
// has moved the file aside, which is why writing it again does not touch the first copy.
TEST(StoredFile, EveryDamagedCopyIsKeptUnderItsOwnNumber) {
    TempFolder folder;
    qv::StoredFile file(folder / "board.json", "board");
    writeFile(folder / "board.json", "first damage");
    EXPECT_FALSE(file.load());
    writeFile(folder / "board.json", "second damage");
    EXPECT_FALSE(file.load());
    EXPECT_EQ(readFile(folder / "board.json.damaged-1"), "first damage");
    EXPECT_EQ(readFile(folder / "board.json.damaged-2"), "second damage");
}

}  // namespace
