/*
 * Checks how a course of platforms and hazards is laid out, and the curve that steers its
 * difficulty. `make` sets up a manager with numbered templates, where a higher index means harder.
 * The next step lays the course out as children of the manager, and `laid` and `index` read back
 * which templates were drawn and where. Other tests check the logged rows, call the window
 * calculation directly, or evaluate curves without the engine fixture.
 */
#include "world/platformerHazardManager.h"

#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/PlainTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Window = platformerHazardManager::Window;

class platformerHazardManagerTest : public EngineFixture {
protected:
    /// A course of `platforms` platform and `hazards` hazard templates, named P0…, H0….
    platformerHazardManager& make(int platforms, int hazards, qv::AnimationCurve curve) {
        // Templates and curve are filled in after the component is added, which works because
        // nothing is laid out until the caller steps a frame.
        auto* m = qv::GameObject::create("Course")->addComponent<platformerHazardManager>();
        for (int i = 0; i < platforms; ++i) m->platformPrefabs.push_back(templates.piece("P" + std::to_string(i)));
        for (int i = 0; i < hazards; ++i) m->HazardPrefab.push_back(templates.piece("H" + std::to_string(i)));
        m->difficultyCurve = std::move(curve);
        return *m;
    }
    /// The clones laid out whose names start with the letter, in layout order.
    static std::vector<qv::GameObject*> laid(const platformerHazardManager& m, char letter) {
        std::vector<qv::GameObject*> out;
        for (qv::Transform* child : m.transform().children())
            if (child->gameObject().name()[0] == letter) out.push_back(&child->gameObject());
        return out;
    }
    // Clones are named like `P2(Clone)`. Dropping the letter leaves `2(Clone)`, and stoi stops at
    // the bracket, giving 2.
    static int index(const qv::GameObject* o) { return std::stoi(o->name().substr(1)); }

    PlainTemplates templates;
};

// Platform i stands at x = 4i - 4 and the hazard of row i at 4i, the x of platform i + 1. Row 0
// has no hazard, hence 99 hazards for 100 platforms and the i - 1 index.
TEST_F(platformerHazardManagerTest, HundredPlatformsAndNinetyNineHazardsStandInTheirRows) {
    platformerHazardManager& m = make(3, 3, qv::AnimationCurve::constant(0.5f));
    step(1);
    auto platforms = laid(m, 'P'), hazards = laid(m, 'H');
    ASSERT_EQ(platforms.size(), 100u);
    ASSERT_EQ(hazards.size(), 99u);
    for (int i = 0; i < 100; ++i) {
        // With no spread every platform sits 1 below the line; a hazard stands on the next one's x.
        EXPECT_EQ(platforms[i]->transform().position(), (qv::Vec3{4.f * i - 4.f, -1.f, 0.f})) << i;
        if (i >= 1) {
            EXPECT_EQ(hazards[i - 1]->transform().position(), (qv::Vec3{4.f * i, 0.f, 0.f})) << i;
        }
    }
    EXPECT_EQ(log().count("0 0 0"), 1);
    EXPECT_EQ(log().count("0 0.5 0"), 1);
    EXPECT_EQ(log().count("99 0.99 0.09000003"), 1);
    // The second line of a row holds the curve's value and the progress less 0.25: for row 99 that
    // is 0.5 and 0.99 - 0.25 = 0.74. With three templates both edges then truncate to 1, since 2 ×
    // 0.5 = 1 and 2 × 0.74 = 1.48, giving the `99 1 1` below.
    EXPECT_EQ(log().count("99 0.5 0.74"), 1);
    EXPECT_EQ(log().count("99 1 1"), 1);
}

// A row's third line names its hazard window hard edge first, then easy edge, the order that
// readers of the course log rely on; only a window whose edges differ shows the order.
TEST_F(platformerHazardManagerTest, EachRowLogsItsHazardWindowHardEdgeFirst) {
    // Five hazards under a curve of 1 put the hard edge at 4 in every row. The easy edge is 4 ×
    // (progress - 0.25), truncated and not below 0: 0 in row 0, 1 in row 50 and 2 in row 99
    // (2.96).
    make(3, 5, qv::AnimationCurve::constant(1.f));
    step(1);
    const struct { const char* hardThenEasy; const char* swapped; } rows[] = {
        {"0 4 0", "0 0 4"}, {"50 4 1", "50 1 4"}, {"99 4 2", "99 2 4"}};
    for (const auto& r : rows) {
        EXPECT_EQ(log().count(r.hardThenEasy), 1) << r.hardThenEasy;
        EXPECT_EQ(log().count(r.swapped), 0) << r.swapped;
    }
}

TEST_F(platformerHazardManagerTest, WindowsFollowTheCurveAndTrailTheProgress) {
    struct Case {
        const char* what;
        int n;
        float hard, easy;
        Window expected;
    };
    // Each edge is (n - 1) times its share, truncated, with the easy share giving `lower` and the
    // hard share, held to 0..1, giving `upper`. For n = 5 and easy 0.74, 4 × 0.74 = 2.96 gives 2.
    // The edges are not sorted, so `lower` can exceed `upper`.
    const Case cases[] = {
        {"curve 1, last row of five", 5, 1.f, 0.74f, {2, 4}},
        {"curve 1, first row of five", 5, 1.f, 0.f, {0, 4}},
        {"a curve above 1 acts as 1", 5, 3.f, 0.f, {0, 4}},
        {"a curve below 0 acts as 0", 5, -2.f, 0.f, {0, 0}},
        {"one template", 1, 0.7f, 0.5f, {0, 0}},
        {"a low curve leaves the easy edge above the hard", 5, 0.f, 0.5f, {2, 0}},
    };
    for (const Case& c : cases) {
        Window w = platformerHazardManager::window(c.n, c.hard, c.easy);
        EXPECT_EQ(w.lower, c.expected.lower) << c.what;
        EXPECT_EQ(w.upper, c.expected.upper) << c.what;
    }
}

// The upper edge is excluded from the draw: a window of 2 to 4 yields 2 or 3, so template 4 does
// not appear even under a curve of 1. An offset of 2 spreads platforms around -1, which gives the
// bounds -3 and 1.
TEST_F(platformerHazardManagerTest, TheHardestTemplateIsNeverDrawnAndAReversedWindowDrawsItsLowerEnd) {
    platformerHazardManager& m = make(5, 5, qv::AnimationCurve::constant(1.f));
    m.platformYoffset = 2.f;
    step(1);
    std::set<int> seen;
    auto platforms = laid(m, 'P');
    for (int i = 0; i < 100; ++i) {
        int k = index(platforms[i]);
        seen.insert(k);
        EXPECT_GE(k, static_cast<int>(4.f * qv::mathf::clamp01(i / 100.f - 0.25f))) << i;
        float y = platforms[i]->transform().position().y;
        EXPECT_GE(y, -3.f);
        EXPECT_LE(y, 1.f);
    }
    EXPECT_EQ(seen.count(4), 0u);
    EXPECT_GE(index(platforms[99]), 2);

    // A curve that stays at 0 while the progress passes 0.5: the window is reversed.
    platformerHazardManager& low = make(5, 5, qv::AnimationCurve::constant(0.f));
    step(1);
    auto lowPlatforms = laid(low, 'P');
    EXPECT_EQ(index(lowPlatforms[99]), 2);  // lower index trunc(4 × 0.74)
    // In row 10 the progress is still below 0.25, so both edges are 0 and the first template is
    // taken.
    EXPECT_EQ(index(lowPlatforms[10]), 0);
}

// With one template both window edges are 0 whatever the curve says. An empty hazard list stops
// the whole layout, platforms included, and logs the reason.
TEST_F(platformerHazardManagerTest, OneTemplateFillsEveryRowAndAnEmptyListLaysOutNothing) {
    platformerHazardManager& one = make(1, 1, qv::AnimationCurve::linear(0.f, 0.f, 1.f, 1.f));
    step(1);
    for (auto* p : laid(one, 'P')) EXPECT_EQ(p->name(), "P0(Clone)");
    EXPECT_EQ(laid(one, 'H').size(), 99u);

    platformerHazardManager& none = make(2, 0, qv::AnimationCurve::constant(1.f));
    // The name is set before the step because the logged message carries it.
    none.gameObject().setName("Empty course");
    step(1);
    EXPECT_TRUE(none.transform().children().empty());
    EXPECT_EQ(log().count("[world] Empty course: no hazard templates; no course laid out"), 1);
}

TEST(AnimationCurveTest, KeysAreJoinedSmoothlyAndHeldAtTheEnds) {
    struct Case {
        const char* what;
        qv::AnimationCurve curve;
        float t, value;
    };
    // Keys given without slopes are flat at both ends, so the value follows t²(3 - 2t): at 0.25
    // that is 0.0625 × 2.5 = 0.15625, where a straight line would give 0.25.
    const Case cases[] = {
        {"no keys", qv::AnimationCurve(), 0.4f, 0.f},
        {"one key", qv::AnimationCurve::constant(0.3f), 9.f, 0.3f},
        {"a line half-way", qv::AnimationCurve::linear(0.f, 0.2f, 1.f, 1.f), 0.5f, 0.6f},
        {"before the first key", qv::AnimationCurve::linear(0.2f, 0.5f, 1.f, 1.f), 0.f, 0.5f},
        {"after the last key", qv::AnimationCurve::linear(0.f, 0.f, 1.f, 2.f), 3.f, 2.f},
        {"flat ends ease in and out", qv::AnimationCurve({{0.f, 0.f}, {1.f, 1.f}}), 0.25f, 0.15625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.value, 1e-6f) << c.what;
}

}  // namespace
