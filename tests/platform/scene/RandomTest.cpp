/*
 * Seeds the shared generator with a fixed number, draws many times and compares the outcomes with
 * the allowed range. Integer draws are gathered into a set, so missing and stray values both show;
 * float draws are checked one by one against the two bounds.
 */
#include "platform/scene/Random.h"

#include <gtest/gtest.h>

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
        // At most three values are possible, so 500 draws leave practically no chance that one is
        // missed; for -1 and 2 the set must be exactly -1, 0 and 1.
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

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
    Random::seed(42);
    int a = Random::range(0, 1000000);
    float b = Random::value();
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

}  // namespace
