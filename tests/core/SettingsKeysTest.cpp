/*
 * Checks the settings keys against a store that the fixture installs for readSetting and
 * writeSetting to use. A key carries its stored name and a default, and keys for a channel or a
 * player are composed by appending a suffix to that name. The last test covers withoutClone, which
 * turns the name of a cloned object into the one used in such a key.
 */
#include "core/SettingsKeys.h"

#include "core/CloneName.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

class SettingsKeysTest : public ::testing::Test {
protected:
    SettingsKeysTest() { qv::Settings::install(&store); }
    // Runs before the store member is destroyed, so the installed pointer never outlives it.
    ~SettingsKeysTest() override { qv::Settings::install(nullptr); }
    qv::SettingsStore store;
};

TEST_F(SettingsKeysTest, AFreshInstallReadsTheTablesDefaults) {
    EXPECT_EQ(readSetting(SettingsKeys::points), 0);
    EXPECT_EQ(readSetting(SettingsKeys::cameraX), 0.f);
    EXPECT_EQ(readSetting(SettingsKeys::PlayerName), "south-korea_flag-png-square-xs");
    EXPECT_EQ(readSetting(SettingsKeys::backgroundName), "bg_desert");
    EXPECT_EQ(readSetting(SettingsKeys::nStreakPlayCount), 10);
    EXPECT_EQ(readSetting(SettingsKeys::volume(SettingsKeys::musicChannel)), 1.f);
    EXPECT_EQ(readSetting(SettingsKeys::isMute(SettingsKeys::soundChannel)), 0);
    EXPECT_EQ(readSetting(SettingsKeys::locked(SettingsKeys::defaultPlayer)), 1);
}

TEST_F(SettingsKeysTest, ComposedKeysAreTheStoredNames) {
    EXPECT_EQ(SettingsKeys::volume(SettingsKeys::musicChannel).name, "Music_volume");
    EXPECT_EQ(SettingsKeys::isMute(SettingsKeys::soundChannel).name, "Sound_isMute");
    // The clone suffix has to go before the key is composed, or a cloned player would get a key of
    // its own.
    EXPECT_EQ(SettingsKeys::locked(withoutClone("brazil_flag-png-square-xs(Clone)")).name,
              "brazil_flag-png-square-xsLocked");
    EXPECT_EQ(SettingsKeys::locked(SettingsKeys::defaultPlayer).name, "south-korea_flag-png-square-xsLocked");
}

TEST_F(SettingsKeysTest, WritesGoToTheInstalledStoreAndAStoredZeroIsRead) {
    // The default is 1, so reading 0 back proves that a stored zero is not mistaken for a missing
    // value.
    writeSetting(SettingsKeys::volume(SettingsKeys::soundChannel), 0.f);
    writeSetting(SettingsKeys::locked("chile_flag-png-square-xs"), 0);
    EXPECT_EQ(store.getFloat("Sound_volume", 1.f), 0.f);
    EXPECT_EQ(readSetting(SettingsKeys::volume(SettingsKeys::soundChannel)), 0.f);
    EXPECT_EQ(readSetting(SettingsKeys::locked("chile_flag-png-square-xs")), 0);
    EXPECT_EQ(readSetting(SettingsKeys::maxDistance, 42.f), 42.f) << "a reader may bring its own default";
}

TEST(CloneName, EveryCloneSuffixIsRemoved) {
    EXPECT_EQ(withoutClone("MusicManager(Clone)"), "MusicManager");
    EXPECT_EQ(withoutClone("a(Clone)(Clone)b(Clone)"), "ab");
    // Removing the inner suffix joins "(" and "Clone)" into a new "(Clone)", which is not scanned
    // again.
    EXPECT_EQ(withoutClone("((Clone)Clone)"), "(Clone)") << "one pass, like a plain replace";
    EXPECT_EQ(withoutClone("Plain"), "Plain");
}

}  // namespace
