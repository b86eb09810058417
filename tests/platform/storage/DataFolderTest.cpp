/*
 * Resolves the folder for saved data under controlled environment variables and checks the order
 * of choice: an explicit path first, then the variable, then the per-user folder. The chosen
 * folder is created on the way, and failure comes back as an empty path.
 */
#include "platform/storage/DataFolder.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Sets (or clears) an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied because setenv may overwrite what
    // getenv points to; the name is kept as a pointer and must outlive this object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, TheCommandLineWinsOverTheEnvironmentAndBothAreCreated) {
    TempFolder temp;
    const auto fromEnv = temp / "env" / "nested";
    const auto fromCommandLine = temp / "cli";
    ScopedEnv env(qv::DataFolder::environmentVariable, fromEnv.c_str());

    EXPECT_EQ(qv::DataFolder::resolve(fromCommandLine.string()), fromCommandLine);
    EXPECT_TRUE(std::filesystem::is_directory(fromCommandLine));
    EXPECT_EQ(qv::DataFolder::resolve(), fromEnv);
    EXPECT_TRUE(std::filesystem::is_directory(fromEnv));
}

TEST(DataFolder, WithoutOverridesItIsThePlatformsPerUserFolder) {
    TempFolder temp;
    ScopedEnv env(qv::DataFolder::environmentVariable, nullptr);
    // Points the per-user location into the temporary folder, so the test stays out of the real
    // one.
    ScopedEnv xdg("XDG_DATA_HOME", temp.path().c_str());
    const auto folder = qv::DataFolder::resolve();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NE(folder.string().find(temp.path().string()), std::string::npos) << folder;
    EXPECT_NE(folder.string().find("Quivvle"), std::string::npos) << folder;
}

TEST(DataFolder, AFolderThatCannotBeMadeGivesAnEmptyPath) {
    TempFolder temp;
    writeFile(temp / "plain-file", "x");
    // A plain file cannot have a folder below it, so creation fails.
    EXPECT_TRUE(qv::DataFolder::resolve((temp / "plain-file" / "sub").string()).empty());
    std::string whyNot;
    EXPECT_TRUE(qv::DataFolder::prepare(temp / "plain-file", whyNot).empty());
    EXPECT_FALSE(whyNot.empty());
}

}  // namespace
