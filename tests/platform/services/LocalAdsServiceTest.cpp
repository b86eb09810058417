/*
 * Checks with two tables how the banner's height follows from the screen's height, and which ad
 * kinds are made to fail by an environment variable.
 */
#include "platform/services/BannerStrip.h"
#include "platform/services/LocalAdsService.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BannerStrip, TheSmartHeightFollowsTheScreensHeight) {
    // The limits belong to the lower step: 400 still gives 32 and 401 gives 50.
    const struct {
        float screen;
        float strip;
    } cases[] = {{320.f, 32.f}, {400.f, 32.f}, {401.f, 50.f}, {720.f, 50.f}, {1080.f, 75.f}, {1440.f, 100.f}};
    for (const auto& c : cases) EXPECT_EQ(qv::BannerStrip::smartHeight(c.screen), c.strip) << c.screen;
}

TEST(LocalAdsService, TheFailureSettingComesFromTheEnvironment) {
    const struct {
        const char* value;
        bool banner, interstitial, rewarded;
    } cases[] = {{"", false, false, false},
                 {"banner", true, false, false},
                 {"interstitial", false, true, false},
                 {"rewarded", false, false, true},
                 {"all", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The last argument overwrites the value left by the case before, and it must be set
        // before the options are read.
        setenv("QUIVVLE_ADS_FAIL", c.value, 1);
        qv::LocalAdsService::Options o = qv::LocalAdsService::optionsFromEnvironment();
        EXPECT_EQ(o.failBanner, c.banner);
        EXPECT_EQ(o.failInterstitial, c.interstitial);
        EXPECT_EQ(o.failRewarded, c.rewarded);
    }
    // The environment belongs to the whole process, so the setting must not stay behind for later
    // tests.
    unsetenv("QUIVVLE_ADS_FAIL");
}

}  // namespace
