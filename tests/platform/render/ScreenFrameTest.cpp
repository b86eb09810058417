/*
 * Checks the largest frame between 4:3 and 21:9 that fits a given window.
 */
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFrameTest, AWindowOutsideFourThirdsToTwentyOneNinthsGetsTheNearestFrameCentredInIt) {
    struct Case { const char* name; int w, h; qv::Screen::Size frame; };
    // The upright phone keeps its width, 1080 × 3 / 4 = 810 high; the 32:9 window keeps its
    // height, 1080 × 21 / 9 = 2520 wide.
    const Case cases[] = {
        {"16:9 as it is", 1920, 1080, {1920, 1080}},
        {"4:3 as it is", 2048, 1536, {2048, 1536}},
        {"21:9 as it is", 2520, 1080, {2520, 1080}},
        {"a phone held upright: 4:3 across its width", 1080, 2400, {1080, 810}},
        {"a square window", 1000, 1000, {1000, 750}},
        {"32:9: 21:9 across its height", 3840, 1080, {2520, 1080}},
        {"no window yet", 0, 0, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::Screen::frameForWindow(c.w, c.h), c.frame) << c.name;
}

}  // namespace
