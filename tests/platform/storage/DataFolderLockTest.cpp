#include "platform/storage/DataFolderLock.h"

#include "support/PlainUser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

struct Folder {
    const char* name;
    /// Makes the data folder's state; `outside` is a folder beside it the game must not touch.
    std::function<void(const fs::path& data, const fs::path& outside)> make;
};
void PrintTo(const Folder& f, std::ostream* os) { *os << f.name; }

class DataFolderLockTest : public ::testing::TestWithParam<Folder> {};

// Whatever stands in the folder, and whether or not the game may write there, one game gets
// the folder and a second one is told that another holds it; nothing is made or changed, in
// the folder or where a link in it points.
TEST_P(DataFolderLockTest, OneGameHoldsTheFolderAndNothingIsWritten) {
    TempFolder temp;
    const fs::path data = temp / "data";
    const fs::path outside = temp / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    writeFile(outside / "kept", "player's own file");
    GetParam().make(data, outside);
    // Every name in both folders, with the bytes of each plain file.
    auto listing = [&] {
        std::string names;
        for (const fs::path& root : {data, outside})
            for (const auto& entry : fs::directory_iterator(root)) {
                const bool plain = fs::is_regular_file(entry.symlink_status());
                names += entry.path().filename().string() + "=" + (plain ? readFile(entry.path()) : "") + ";";
            }
        return names;
    };
    const std::string before = listing();

    PlainUserRights plain;
    ASSERT_TRUE(plain.taken());
    {
        qv::DataFolderLock first(data);
        ASSERT_TRUE(first.held()) << first.whyNot();
        qv::DataFolderLock second(data);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_EQ(second.whyNot(), "another game is running on the data folder " + data.string());
    }
    EXPECT_TRUE(qv::DataFolderLock(data).held()) << "the first game's lock outlived it";
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(listing(), before);
}

const Folder kFolders[] = {
    {"empty", [](const fs::path&, const fs::path&) {}},
    {"read_only", [](const fs::path& data, const fs::path&) { chmod(data.c_str(), 0555); }},
    {"read_only_without_a_lock_file_yet", [](const fs::path& data, const fs::path&) {
         writeFile(data / "settings.json", "{}");
         chmod(data.c_str(), 0555);
     }},
    {"lock_name_is_a_folder", [](const fs::path& data, const fs::path&) { fs::create_directories(data / "quivvle.lock"); }},
    {"lock_name_links_out_of_the_folder",
     [](const fs::path& data, const fs::path& outside) { fs::create_symlink(outside / "kept", data / "quivvle.lock"); }},
    {"lock_name_links_to_nothing",
     [](const fs::path& data, const fs::path& outside) { fs::create_symlink(outside / "made", data / "quivvle.lock"); }},
    {"lock_file_unreadable", [](const fs::path& data, const fs::path&) {
         writeFile(data / "quivvle.lock", "");
         chmod((data / "quivvle.lock").c_str(), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Folders, DataFolderLockTest, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderLock, AFolderThatCannotBeOpenedIsNotHeldAndSaysWhy) {
    TempFolder temp;
    qv::DataFolderLock lock(temp / "missing");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_NE(lock.whyNot().find("cannot open the data folder " + (temp / "missing").string()), std::string::npos)
        << lock.whyNot();
}

}  // namespace
