/*
 * Checks that code going through Settings reaches the store given to install(), and after
 * install(nullptr) gets a different store with no file path of its own.
 */
#include "platform/storage/Settings.h"

#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, GameCodeReachesTheInstalledStoreAndAnInMemoryOneWithoutIt) {
    qv::SettingsStore mine;
    qv::Settings::install(&mine);
    qv::Settings::store().setInt("points", 4);
    EXPECT_EQ(mine.getInt("points"), 4);

    qv::Settings::install(nullptr);
    qv::SettingsStore& fallback = qv::Settings::store();
    EXPECT_NE(&fallback, &mine);
    EXPECT_TRUE(fallback.filePath().empty());
}

}  // namespace
