/*
 * Checks the ranges, the spread and the repeatability of the random draws. Integer ranges leave
 * out the upper bound and give a when the bounds are equal or reversed, while float ranges may
 * include both ends and accept reversed bounds. The generator is shared static state, so each test
 * seeds it first and gets the same draws on every run.
 */
#include "platform/scene/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace qv;

namespace {

struct IntCase {
    const char* name;
    int a, b;
    std::set<int> values;  // every value that may come out, each expected to
};

TEST(Random, IntegersComeFromTheHalfOpenRange) {
    const IntCase cases[] = {
        {"equal bounds give a", 4, 4, {4}},
        {"one value", 0, 1, {0}},
        {"upper bound excluded", -1, 2, {-1, 0, 1}},
        {"reversed bounds give a", 5, 2, {5}},
    };
    Random::seed(7);
    for (const auto& c : cases) {
        std::set<int> seen;
        // The set must match exactly, so this catches a stray value as well as one that never
        // comes; 500 draws make missing one of three values practically impossible.
        for (int i = 0; i < 500; ++i) seen.insert(Random::range(c.a, c.b));
        EXPECT_EQ(seen, c.values) << c.name;
    }
}

TEST(Random, FloatsStayInsideTheClosedRange) {
    struct FloatCase {
        const char* name;
        float a, b;
    };
    const FloatCase cases[] = {{"unit", 0.f, 1.f}, {"equal", 2.5f, 2.5f}, {"negative", -3.f, -1.f}, {"reversed", 1.f, -1.f}};
    Random::seed(7);
    for (const auto& c : cases) {
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 1000; ++i) {
            float v = Random::range(c.a, c.b);
            ASSERT_GE(v, lo) << c.name;
            ASSERT_LE(v, hi) << c.name;
        }
    }
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
}

// Level layout, spreads and shakes read every part of a range alike: each tenth of it gets its
// tenth of the draws (4000 draws: 400 each, 19 either way by chance; a seed fixes them).
TEST(Random, FloatsFillEveryTenthOfTheirRange) {
    struct SpreadCase {
        const char* name;
        float a, b;
    };
    const SpreadCase cases[] = {{"unit", 0.f, 1.f}, {"negative", -3.f, -1.f}, {"reversed", 1.f, -1.f}, {"wide", -50.f, 150.f}};
    Random::seed(7);
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), width = std::abs(c.b - c.a);
        int tenths[10] = {};
        // Position in the range, scaled to 0..10: -1.5 in -3..-1 is 1.5 / 2 × 10 = 7.5, tenth 7. A
        // draw equal to the upper bound gives 10, which min() puts into the last tenth. The width
        // must not be 0, so no case here has equal bounds.
        for (int i = 0; i < 4000; ++i) ++tenths[std::min(9, static_cast<int>((Random::range(c.a, c.b) - lo) / width * 10.f))];
        for (int t = 0; t < 10; ++t) {
            // The limits are 100 from the expected 400, over five times the chance spread.
            EXPECT_GT(tenths[t], 300) << c.name << ", tenth " << t;
            EXPECT_LT(tenths[t], 500) << c.name << ", tenth " << t;
        }
    }
    int unitHalves[2] = {};
    for (int i = 0; i < 4000; ++i) ++unitHalves[Random::value() < 0.5f ? 0 : 1];
    EXPECT_GT(unitHalves[1], 1800) << "value() reaches the upper half of [0, 1]";
    EXPECT_GT(unitHalves[0], 1800) << "value() reaches the lower half of [0, 1]";
}

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
    Random::seed(42);
    int a = Random::range(0, 1000000);
    float b = Random::value();
    // Seeding again rewinds the sequence, so the draws must follow in the same order and with the
    // same bounds.
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

}  // namespace
