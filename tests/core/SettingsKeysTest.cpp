/*
 * Checks the settings keys from two sides: the names and values they give when used with a store,
 * and what the real game shows when nothing is stored. The fixture tests hand their own store to
 * the engine, then compare the free read and write calls with direct reads of that store. The
 * fresh-install test instead starts whole runtimes on the real content and inspects the scene
 * objects. The last test covers the suffix removal that a lock key needs when its name comes from
 * a cloned object.
 */
#include "core/SettingsKeys.h"

#include "Runtime.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/CloneName.h"
#include "flow/GameFixture.h"
#include "flow/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "selection/PlayerDataManager.h"
#include "support/EngineFixture.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

namespace {

class SettingsKeysTest : public EngineFixture {
protected:
    // The body runs after store is built, so the engine receives the address of a live object.
    SettingsKeysTest() { engine().provide<qv::SettingsStore>(&store); }
    qv::SettingsStore store;
};

// What a player who has never played gets from the keys' values when absent: the default
// player on the jelly (its name must name a flag texture), already bought on the players
// screen while every other player is for sale, no points, and both channels audible.
TEST(SettingsKeysFreshInstall, TheFirstGameWearsTheBoughtDefaultFlagWithNoPointsAndSoundOn) {
    {
        Runtime runtime(realContent());
        ASSERT_TRUE(runtime.startScene("Game"));
        runtime.run(3);
        ASSERT_NE(GameManager::Instance()->player(), nullptr);
        auto* renderer = GameManager::Instance()->player()->getComponent<qv::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const auto worn = renderer->material()->getTexture("_MainTex");
        ASSERT_NE(worn, nullptr) << SettingsKeys::defaultPlayer << " names no flag";
        // The flag is spelled out here, so a changed default player fails this line.
        EXPECT_EQ(worn, qv::Resources::load<qv::Texture>("flag-png-square-xs", "south-korea_flag-png-square-xs").shared());
        EXPECT_EQ(PointManager::Instance()->points(), 0);
        EXPECT_EQ(MusicManager::Instance()->isMute(), 0);
        EXPECT_EQ(SoundManager::Instance()->isMute(), 0);
    }
    Runtime runtime(realContent());
    ASSERT_TRUE(runtime.startScene("Customize"));
    runtime.run(30);  // the row is built over the screen's first frames
    int bought = 0, forSale = 0;
    for (PlayerDataManager* p : qv::allComponentsOfType<PlayerDataManager>()) {
        EXPECT_EQ(p->Locked, p->key != SettingsKeys::defaultPlayer) << p->key;
        ++(p->Locked ? forSale : bought);
    }
    // The loop would pass with no players at all; these counts show that the default was on the
    // row and that others were for sale.
    EXPECT_EQ(bought, 1);
    EXPECT_GT(forSale, 0);
}

TEST_F(SettingsKeysTest, ComposedKeysAreTheStoredNames) {
    EXPECT_EQ(SettingsKeys::volume(SettingsKeys::musicChannel).name, "Music_volume");
    EXPECT_EQ(SettingsKeys::isMute(SettingsKeys::soundChannel).name, "Sound_isMute");
    EXPECT_EQ(SettingsKeys::locked(withoutClone("brazil_flag-png-square-xs(Clone)")).name,
              "brazil_flag-png-square-xsLocked");
    EXPECT_EQ(SettingsKeys::locked(SettingsKeys::defaultPlayer).name, "south-korea_flag-png-square-xsLocked");
}

TEST_F(SettingsKeysTest, WritesGoToTheInstalledStoreAndAStoredZeroIsRead) {
    writeSetting(SettingsKeys::volume(SettingsKeys::soundChannel), 0.f);
    writeSetting(SettingsKeys::locked("chile_flag-png-square-xs"), 0);
    // The fallback of 1 differs from the stored 0, so a write that went elsewhere would show up as
    // 1.
    EXPECT_EQ(store.getFloat("Sound_volume", 1.f), 0.f);
    EXPECT_EQ(readSetting(SettingsKeys::volume(SettingsKeys::soundChannel)), 0.f);
    EXPECT_EQ(readSetting(SettingsKeys::locked("chile_flag-png-square-xs")), 0);
    EXPECT_EQ(readSetting(SettingsKeys::maxDistance, 42.f), 42.f) << "a reader may bring its own default";
}

TEST(CloneName, EveryCloneSuffixIsRemoved) {
    EXPECT_EQ(withoutClone("MusicManager(Clone)"), "MusicManager");
    EXPECT_EQ(withoutClone("a(Clone)(Clone)b(Clone)"), "ab");
    // Cutting the inner suffix joins "(" and "Clone)" into a new "(Clone)", which is not scanned
    // again.
    EXPECT_EQ(withoutClone("((Clone)Clone)"), "(Clone)") << "one pass, like a plain replace";
    EXPECT_EQ(withoutClone("Plain"), "Plain");
}

}  // namespace
