/*
 * Checks which store Settings::store() hands to game code: the one provided to the engine while
 * there is one, and otherwise a fallback that has no file.
 */
#include "platform/storage/Settings.h"

#include "platform/scene/Engine.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, GameCodeReachesTheEnginesStoreAndAnInMemoryOneWithoutIt) {
    qv::SettingsStore mine;
    {
        qv::Engine engine;
        engine.provide<qv::SettingsStore>(&mine);
        qv::Settings::store().setInt("points", 4);
        EXPECT_EQ(mine.getInt("points"), 4);

        engine.provide<qv::SettingsStore>(nullptr);
        EXPECT_NE(&qv::Settings::store(), &mine) << "an engine without a store";
    }
    // The engine ended with the scope above, so this call is made with none alive.
    qv::SettingsStore& fallback = qv::Settings::store();
    EXPECT_NE(&fallback, &mine) << "no engine";
    EXPECT_TRUE(fallback.filePath().empty());
}

}  // namespace
