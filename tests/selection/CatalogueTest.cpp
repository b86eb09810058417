/*
 * Checks the row of players that the Customize scene builds from the flag folder: order, spacing,
 * distance goals, price, locks and the quiet first second, and then the name shown for a key. The
 * scene tests call useFlags, then boot, then open, with start doing the last two together.
 * Settings can be written only after boot, and those the row depends on must be in place before
 * open.
 */
#include "SelectionFixture.h"

#include "core/SettingsKeys.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "selection/PlayerDisplayName.h"

#include <gtest/gtest.h>

namespace {

class CatalogueTest : public SelectionFixture {};

TEST_F(CatalogueTest, ThreeFlagsMakeARowOfJelliesOnTheRecordLadder) {
    useFlags({"france", "south-korea", "spain"});
    // A failed ASSERT inside a helper leaves just that helper; this wrapper ends the test as well,
    // so nothing below runs on a half-built runtime.
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("maxDistance", 20.f);
    ASSERT_NO_FATAL_FAILURE(open());
    std::vector<PlayerDataManager*> row = players();
    ASSERT_EQ(row.size(), 3u);
    // The player at index i stands at x = 2i and asks for 10(i + 1) metres. For spain, i = 2 gives
    // x 4 and 30 m, which a record of 20 does not reach.
    const struct {
        const char* country;
        float x, minDistance;
        bool distanceLocked;  // record 20: reached at 10 and at 20 exactly
    } expected[] = {{"france", 0.f, 10.f, false}, {"south-korea", 2.f, 20.f, false}, {"spain", 4.f, 30.f, true}};
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(expected[i].country);
        const qv::GameObject& jelly = row[i]->gameObject();
        EXPECT_EQ(jelly.name(), flag(expected[i].country));
        EXPECT_EQ(row[i]->key, flag(expected[i].country));
        // The jellies are physical bodies and have already moved for two frames, hence the
        // tolerance.
        EXPECT_NEAR(jelly.transform().position().x, expected[i].x, 0.05f);
        EXPECT_FLOAT_EQ(row[i]->minDistance, expected[i].minDistance);
        EXPECT_EQ(row[i]->minDistanceLock, expected[i].distanceLocked);
        EXPECT_EQ(row[i]->Cost, 25);  // the template's price, the same for all
        EXPECT_EQ(jelly.getComponent<qv::MeshRenderer>()->material()->getTexture("_MainTex")->name(), flag(expected[i].country));
        EXPECT_FALSE(jelly.getComponent<JellyObjectPuller>()->enabled());
    }
}

TEST_F(CatalogueTest, OnAFreshInstallOnlyTheDefaultPlayerIsBoughtAndItsKeyIsStored) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(start());
    for (PlayerDataManager* p : players()) {
        SCOPED_TRACE(p->key);
        bool isDefault = p->key == SettingsKeys::defaultPlayer;
        EXPECT_EQ(p->defaultPlayer, isDefault);
        EXPECT_EQ(p->Locked, !isDefault);
        // A lock key exists for the default player alone; for the others its absence is what means
        // locked.
        EXPECT_EQ(settings().hasKey(p->key + "Locked"), isDefault);
    }
    // 0 stands for bought. The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(settings().getInt("south-korea_flag-png-square-xsLocked", -1), 0);
}

TEST_F(CatalogueTest, AStoredLockReadsLockedOnlyWhenAbsentOrOne) {
    useFlags({"france"});
    ASSERT_NO_FATAL_FAILURE(boot());
    const struct {
        const char* name;
        // As -1 marks the case with no key, the negative case has to use another number, -3.
        int stored;  // -1: absent
        bool locked;
    } cases[] = {{"absent", -1, true}, {"one", 1, true}, {"bought", 0, false}, {"five", 5, false}, {"negative", -3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the key of the case before, so that no case reads another's value.
        settings().deleteAll();
        if (c.stored != -1) settings().setInt(flag("france") + "Locked", c.stored);
        // A bare component without an object or an open scene is enough, as the lock is worked out
        // from its key and the settings.
        PlayerDataManager data;
        data.key = flag("france");
        EXPECT_EQ(data.getLocked(flag("france")), c.locked);
        // The argument is not consulted: the component's own key decides.
        EXPECT_EQ(data.getLocked("south-korea_flag-png-square-xs"), c.locked);
        EXPECT_EQ(data.getLocked(""), c.locked);
    }
}

TEST_F(CatalogueTest, TheRowMakesNoDustInItsFirstSecond) {
    useFlags({"france", "spain"});
    ASSERT_NO_FATAL_FAILURE(start());
    // Adds up the flags, so the result is the number of jellies that would make dust.
    auto emitting = [this] {
        int n = 0;
        for (PlayerDataManager* p : players()) n += p->gameObject().getComponent<JellyObjectCollision_Custom>()->emitCollisionParticles;
        return n;
    };
    EXPECT_EQ(emitting(), 0);
    run(50);  // 0.87 s in
    EXPECT_EQ(emitting(), 0);
    // With the two frames of start this makes 62, or 1.03 s, just past the quiet second.
    run(10);
    EXPECT_EQ(emitting(), 2);
}

// The name ends at the underscore, hyphens turn into spaces and each word gets a capital. A key
// without an underscore is used whole, as czech-republic shows.
TEST(PlayerDisplayNameTest, ShowsTheCountryOfTheKey) {
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {{"south-korea_flag-png-square-xs", "South Korea"},
                 {"united-kingdom_flag-png-square-xs", "United Kingdom"},
                 {"france_flag-png-square-xs", "France"},
                 {"czech-republic", "Czech Republic"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(playerDisplayName(c.key), c.shown) << c.key;
}

}  // namespace
