/*
 * Checks the text formatMetres gives for a distance: 9.99 rounds up to 10.0 without extra padding,
 * and -0.02 loses its sign.
 */
#include "flow/DistanceFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(DistanceFormat, AtLeastTwoDigitsOneDecimalAndNoSignOnZero) {
    const std::pair<float, const char*> cases[] = {
        {7.3f, "07.3"}, {80.f, "80.0"}, {0.f, "00.0"}, {912.5f, "912.5"}, {9.99f, "10.0"},
        {-3.2f, "-03.2"}, {-0.02f, "00.0"}, {-0.f, "00.0"},
    };
    for (auto [metres, shown] : cases) EXPECT_EQ(formatMetres(metres), shown) << metres;
}

}  // namespace
