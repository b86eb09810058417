/*
 * Checks where the level maker puts its pieces and how it draws them, using empty templates whose
 * names carry their index. make() sets up a maker and runs the frame that places the start, end
 * and restart pieces; createLevel or RebuildLevel then fills the slots between, and entries()
 * reads the drawn indices back from the names. The first level is held to a limit that rises with
 * the slot, a rebuild to an even draw over the whole list.
 */
#include "world/LevelMaker.h"

#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/PlainTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A level maker over pieces "P0" … "P<n-1>" (plain templates), plus the three fixed pieces.
class LevelMakerTest : public EngineFixture {
protected:
    LevelMaker& make(int pieceCount, int levelItemCnt = 100) {
        auto* lm = qv::GameObject::create("LevelMaker")->addComponent<LevelMaker>();
        lm->startLevelItem = templates.piece("Start");
        lm->endLevelItem = templates.piece("End");
        lm->restartLevelItem = templates.piece("Restart");
        for (int i = 0; i < pieceCount; ++i) lm->levelItems.push_back(templates.piece("P" + std::to_string(i)));
        lm->levelItemCnt = levelItemCnt;
        step(1);  // its first frame places the fixed pieces
        return *lm;
    }
    /// The entry each built slot holds, slot 1 first.
    static std::vector<int> entries(const LevelMaker& lm) {
        std::vector<int> out;
        // stoi stops at the first character that is not a digit, so "P7(Clone)" gives 7.
        for (auto& p : lm.pieces()) out.push_back(std::stoi(p->name().substr(1)));
        return out;
    }

    PlainTemplates templates;
};

TEST_F(LevelMakerTest, PiecesStandAtTheirSlotsUnderTheLevelMaker) {
    LevelMaker& lm = make(10);
    lm.createLevel();
    // A count of 100 fills slots 1 to 99; slot 100 belongs to the end piece.
    ASSERT_EQ(lm.pieces().size(), 99u);
    for (std::size_t i = 0; i < lm.pieces().size(); ++i) {
        const qv::GameObject& p = *lm.pieces()[i];
        // Slots are 9 apart and index 0 is slot 1: the first piece stands at x = 9, the last at
        // 891, then the end at 900 and the restart at 909.
        EXPECT_EQ(p.transform().position(), qv::Vec3(9.f * (i + 1), 0.f, 1.f));
        EXPECT_EQ(p.transform().parent(), &lm.transform());
    }
    EXPECT_EQ(qv::find("Start(Clone)")->transform().position(), qv::Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(qv::find("End(Clone)")->transform().position(), qv::Vec3(900.f, 0.f, 1.f));
    EXPECT_EQ(qv::find("Restart(Clone)")->transform().position(), qv::Vec3(909.f, 0.f, 1.f));
}

TEST_F(LevelMakerTest, TheFirstLevelRampsUpAndNeverUsesTheLastEntry) {
    LevelMaker& lm = make(10);
    std::array<int, 10> seen{};
    for (int run = 0; run < 40; ++run) {
        lm.createLevel();
        std::vector<int> e = entries(lm);
        // At slot 17 the limit is trunc(9 × 0.22) = 1, which leaves entry 0 alone. Slot 18 gives
        // trunc(9 × 0.23) = 2, the first slot where entry 1 can come up.
        for (int slot = 1; slot <= 17; ++slot) ASSERT_EQ(e[slot - 1], 0) << "slot " << slot;
        for (int slot = 18; slot <= 99; ++slot) {
            // m = trunc(9 × min(1, slot/100 + 0.05)) bounds the draw from above, exclusively.
            float t = std::min(1.f, slot / 100.f + 0.05f);
            EXPECT_LT(e[slot - 1], std::max(1, static_cast<int>(9.f * t))) << "slot " << slot;
        }
        for (int k : e) ++seen[k];
    }
    EXPECT_EQ(seen[9], 0);
    EXPECT_GT(seen[8], 0);  // from slot 95 on, entries 0 to 8 all come up
}

TEST_F(LevelMakerTest, ARebuildDrawsEveryEntryUniformly) {
    LevelMaker& lm = make(10);
    lm.createLevel();
    std::array<int, 10> counts{};
    const int rebuilds = 50;
    for (int r = 0; r < rebuilds; ++r) {
        lm.RebuildLevel();
        for (int k : entries(lm)) ++counts[k];
        // Lets the pieces replaced by this rebuild be destroyed, so they don't pile up over the 50
        // rounds.
        step(1);
    }
    // Chi-square against uniform, 9 degrees of freedom: 27.88 is the 0.1 % critical value.
    const double expected = rebuilds * 99 / 10.0;
    // 50 rebuilds of 99 slots make 4950 draws, so each of the 10 entries is expected 495 times.
    double chi2 = 0.0;
    for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 27.88);
    EXPECT_GT(counts[9], 0);
}

TEST_F(LevelMakerTest, ARebuildReplacesEveryPieceByTheEndOfTheFrame) {
    LevelMaker& lm = make(3);
    lm.createLevel();
    std::vector<qv::Handle<qv::GameObject>> old = lm.pieces();
    lm.RebuildLevel();
    EXPECT_EQ(lm.pieces().size(), 99u);
    EXPECT_TRUE(old.front());  // destruction waits for the end of the frame
    step(1);
    // A handle tests false once its object is destroyed, so this shows the old pieces are really
    // gone and not just off the list.
    for (auto& o : old) EXPECT_FALSE(o);
    // The 3 are the start, end and restart pieces, which a rebuild keeps.
    EXPECT_EQ(lm.transform().childCount(), 99 + 3);
}

TEST_F(LevelMakerTest, SmallListsAndSlotCounts) {
    LevelMaker& two = make(2);
    two.createLevel();
    for (int k : entries(two)) EXPECT_EQ(k, 0);  // m never exceeds 1
    two.RebuildLevel();
    std::vector<int> e = entries(two);
    // An even draw gives about 49 of each in 99 slots, so 20 leaves wide room for chance.
    EXPECT_GT(std::count(e.begin(), e.end(), 1), 20);
    EXPECT_GT(std::count(e.begin(), e.end(), 0), 20);

    LevelMaker& one = make(1, 1);
    one.createLevel();
    EXPECT_TRUE(one.pieces().empty());
    // Looked up under this maker, because the first maker in the scene has an "End(Clone)" too.
    const qv::Transform* end = one.transform().find("End(Clone)");
    const qv::Transform* restart = one.transform().find("Restart(Clone)");
    ASSERT_TRUE(end && restart);
    EXPECT_EQ(end->position().x, 9.f);
    EXPECT_EQ(restart->position().x, 18.f);
}

TEST_F(LevelMakerTest, AnEmptyListLeavesHolesAndSaysSo) {
    // A count of 4 leaves slots 1 to 3 to fill and nothing to fill them with; neither build may
    // crash or add a piece.
    LevelMaker& lm = make(0, 4);
    lm.createLevel();
    lm.RebuildLevel();
    EXPECT_TRUE(lm.pieces().empty());
    EXPECT_TRUE(log().contains("[level] no level item 0 for slot 1"));
}

}  // namespace
