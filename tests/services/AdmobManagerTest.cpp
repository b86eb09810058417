/*
 * Runs AdmobManager against the local ads network inside the fixture's game scene and checks its
 * requests, the banner, the rewarded video with its bonus, failed loads and its own destruction.
 * startGame creates the manager and steps one frame, in which it sends its requests; the network
 * answers some frames later, and the manager's handlers log lines that the tests count. Network
 * events arrive on a later frame, never from inside the call that caused them, so the tests step
 * before they look.
 */
#include "flow/ButtonMapper.h"
#include "flow/GameFixture.h"
#include "flow/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/BannerStrip.h"
#include "platform/services/LocalAdsService.h"
#include "platform/ui/Button.h"
#include "services/AdmobManager.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using States = GameManager::States;

// Long enough for any load of the local network to answer.
constexpr int kLoadFrames = 40;

class AdmobManagerTest : public GameFixture {
protected:
    // The network is registered twice: as a subsystem, so that the engine's frames drive it, and
    // as the ads service, so that the manager finds it. Both must be done before a scene creates a
    // manager.
    AdmobManagerTest() {
        engine().addSubsystem(&ads);
        engine().provide<qv::AdsService>(&ads);
    }

    /// The fixture's game scene with an ads controller set up as the real scene's is.
    AdmobManager& startGame(bool testMode = false) {
        loadScene("Game");
        auto* manager = qv::GameObject::create("AdmobManager")->addComponent<AdmobManager>();
        // The fields can be filled in after addComponent because the manager reads them when it
        // starts, in the step at the end.
        manager->testMode = testMode;
        manager->bannerID = {"house/banner", "house/banner-ios"};
        manager->interstitialID = {"house/interstitial", "house/interstitial-ios"};
        manager->rewardID = {"house/rewarded", "house/rewarded-ios"};
        // The bonus button sleeps until the game is over, so its type is in place before it wakes
        // and binds its action.
        GameManager::Instance()->ExtraPointsButton->addComponent<ButtonMapper>()->buttonType = ButtonMapper::ButtonTypes::SHOWAD;
        step(1);
        return *manager;
    }
    /// A death at `metres`, then the bonus button pressed once the video has loaded.
    void dieAndPressBonus(float metres) {
        // The video must have loaded before the press, or there would be nothing to show.
        step(kLoadFrames);
        GameManager& gm = *GameManager::Instance();
        gm.SetState(States::GAMEOVER);
        gm.SetDistance(metres);
        step(1);  // the offered button wakes up and binds
        gm.ExtraPointsButton->getComponent<qv::Button>()->click();
        step(1);
    }
    int bannerStrips() const {
        int n = 0;
        // An object due for destruction is still listed until the frame ends, so it is left out
        // here; otherwise a banner just replaced would be counted. A hidden strip does not count
        // either.
        for (qv::GameObject* o : qv::allObjects())
            if (o->name() == qv::BannerStrip::kObjectName && !o->destroyScheduled() && o->activeInHierarchy()) ++n;
        return n;
    }

    qv::LocalAdsService ads;
};

TEST_F(AdmobManagerTest, EachRequestUsesTheScenesUnitOrInTestModeTheNetworksTestUnit) {
    const struct {
        bool testMode;
        const char* banner;
        const char* interstitial;
        const char* rewarded;
    } cases[] = {
        {false, "house/banner", "house/interstitial", "house/rewarded"},
        {true, qv::TestAdUnits::banner, qv::TestAdUnits::interstitial, qv::TestAdUnits::rewardedVideo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testMode ? "test mode" : "scene units");
        // A new capture for each case keeps its requests apart from those of the case before.
        qv::Log::Capture run;
        startGame(c.testMode);
        EXPECT_EQ(run.count(std::string("[ads] banner request for ") + c.banner), 1);
        EXPECT_EQ(run.count(std::string("[ads] interstitial request for ") + c.interstitial), 1);
        EXPECT_EQ(run.count(std::string("[ads] rewarded video request for ") + c.rewarded), 1);
        // Of each pair of units the first is used here, and the second must not turn up in either
        // mode.
        EXPECT_FALSE(run.contains("-ios"));
    }
}

TEST_F(AdmobManagerTest, StartLoadsAllThreeAndTheLoadedBannerShowsItselfAcrossTheTop) {
    AdmobManager& manager = startGame();
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(bannerStrips(), 0);  // the network has not answered yet
    step(kLoadFrames);
    EXPECT_EQ(log().count("HandleAdLoaded event received"), 2);  // banner and interstitial
    EXPECT_EQ(log().count("Ad Height: 50, width: 1280"), 1);
    EXPECT_EQ(log().count("HandleRewardBasedVideoLoaded event received"), 1);
    EXPECT_EQ(bannerStrips(), 1);

    // A tap on the strip opens the ad and, as the house ad keeps the player in the game, closes it.
    qv::GameObject* strip = nullptr;
    for (qv::GameObject* o : qv::allObjects())
        if (o->name() == qv::BannerStrip::kObjectName) strip = o;
    ASSERT_NE(strip, nullptr);
    // The button sits on the strip's child named Back, not on the strip itself.
    strip->transform().find("Back")->gameObject().getComponent<qv::Button>()->click();
    EXPECT_FALSE(log().contains("HandleAdOpened event received"));  // not from inside the tap
    step(1);
    const std::string& text = log().text();
    const auto opened = text.find("HandleAdOpened event received\n");
    // Stops here if the text is missing, because the next search starts from this place; finding
    // the close from there on proves that it came after the opening.
    ASSERT_NE(opened, std::string::npos);
    EXPECT_NE(text.find("HandleAdClosed event received\n", opened), std::string::npos);

    // Hiding keeps the loaded ad: ShowBanner brings the strip back at once, with no new request
    // and no frame in between.
    manager.HideBanner();
    EXPECT_TRUE(manager.GetIsHideBanner());
    EXPECT_EQ(bannerStrips(), 0);
    manager.ShowBanner();
    EXPECT_FALSE(manager.GetIsHideBanner());
    EXPECT_EQ(bannerStrips(), 1);
}

TEST_F(AdmobManagerTest, TheStoredPlayCountIsReadAtStartAndTenWhenMissing) {
    const struct {
        const char* name;
        bool stored;
        int count;
    } cases[] = {{"missing", false, AdmobManager::NO_AD_COUNT}, {"stored", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case stored, so that a missing count is really missing.
        settings->deleteAll();
        if (c.stored) settings->setInt("nStreakPlayCount", c.count);
        // Each call loads the scene again with a new manager, which reads the count as it starts.
        EXPECT_EQ(startGame().streakPlayCount(), c.count);
    }
    EXPECT_EQ(AdmobManager::NO_AD_COUNT, 10);
}

TEST_F(AdmobManagerTest, AWatchedVideoGrantsTheBonusOnceSavesThePointsAndRestoresTheTimeScale) {
    settings->setInt("points", 7);
    startGame();
    dieAndPressBonus(30.f);  // bonus 5
    ASSERT_TRUE(ads.videoShowing());
    EXPECT_TRUE(log().contains("HandleRewardBasedVideoOpened event received"));
    EXPECT_TRUE(log().contains("HandleRewardBasedVideoStarted event received"));

    // Five seconds at 60 frames each, and one frame more to be past the end.
    step(5 * 60 + 1);  // the whole countdown
    qv::Time::setTimeScale(0.f);  // a pause the video must not leave behind
    ads.closeVideo();
    EXPECT_FALSE(log().contains("HandleRewardBasedVideoRewarded"));  // not from inside the close
    step(1);

    const std::string& text = log().text();
    const auto rewarded = text.find("HandleRewardBasedVideoRewarded event received for 1 points\n");
    const auto closed = text.find("HandleRewardBasedVideoClosed event received\n");
    ASSERT_NE(rewarded, std::string::npos) << text;
    ASSERT_NE(closed, std::string::npos) << text;
    // The reward has to arrive before the close, so the places of the two lines in the log are
    // compared.
    EXPECT_LT(rewarded, closed);
    // The 7 points from the start and the bonus of 5 make 12. The next check reads the saved
    // settings, so the points must have been written and not just held in memory.
    EXPECT_EQ(PointManager::Instance()->points(), 12);
    EXPECT_EQ(savedSettings().getInt("points", -1), 12);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);

    // The next video loads, but the offer is closed: a second press grants nothing more.
    step(kLoadFrames);
    // One load from the start of the scene and one that followed the closed video.
    EXPECT_EQ(log().count("HandleRewardBasedVideoLoaded event received"), 2);
    GameManager::Instance()->ExtraPointsButton->getComponent<qv::Button>()->click();
    step(1);
    EXPECT_FALSE(ads.videoShowing());
    // Still one grant, although a second video was ready and the button was pressed again.
    EXPECT_EQ(log().count("ExtraPointCount: 5"), 1);
    EXPECT_EQ(savedSettings().getInt("points", -1), 12);
}

TEST_F(AdmobManagerTest, AVideoClosedEarlyGrantsNothingButRestoresTheTimeScaleAndRequestsTheNext) {
    settings->setInt("points", 7);
    AdmobManager& manager = startGame();
    dieAndPressBonus(30.f);
    // One second of the five-second countdown, too early for a reward.
    step(60);
    qv::Time::setTimeScale(0.f);
    ads.closeVideo();
    step(1);
    EXPECT_TRUE(log().contains("HandleRewardBasedVideoClosed event received"));
    EXPECT_FALSE(log().contains("HandleRewardBasedVideoRewarded"));
    EXPECT_FALSE(log().contains("ExtraPointCount"));
    EXPECT_EQ(PointManager::Instance()->points(), 7);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);
    // The request made at the start and the one that follows the close, which comes even though
    // nothing was earned.
    EXPECT_EQ(log().count("[ads] rewarded video request for house/rewarded"), 2);
    // One set of handlers: the next load is announced once.
    step(kLoadFrames);
    EXPECT_EQ(log().count("HandleRewardBasedVideoLoaded event received"), 2);
    // Both requests go through the same video object, so handlers attached again would pile up on
    // it. With two sets the second load would be logged twice, giving three lines above instead of
    // two.
    EXPECT_EQ(ads.rewardBasedVideo().onAdLoaded.listenerCount(), 1);
    EXPECT_TRUE(manager.ShowRewardBasedVideo());
}

TEST_F(AdmobManagerTest, ASecondBannerRequestReplacesTheFirst) {
    AdmobManager& manager = startGame();
    step(kLoadFrames);
    manager.RequestBanner();
    EXPECT_EQ(bannerStrips(), 0);  // the old one went at once, the new one is loading
    step(kLoadFrames);
    EXPECT_EQ(bannerStrips(), 1);
    // The network's own count agrees, so the first banner is gone there too and not just out of
    // sight.
    EXPECT_EQ(ads.bannersShown(), 1);
    // The size is logged once for each banner that loads, and two have loaded by now.
    EXPECT_EQ(log().count("Ad Height: 50, width: 1280"), 2);
}

TEST_F(AdmobManagerTest, DestroyedBeforeAnyLoadItDetachesEveryHandlerAndDestroysItsAds) {
    AdmobManager& manager = startGame();
    // The requests have gone out but none is answered yet. The steps that follow cover the time in
    // which the answers would come, and none may reach the manager.
    qv::destroy(&manager.gameObject());
    step(kLoadFrames);
    EXPECT_FALSE(log().contains("event received"));
    EXPECT_EQ(ads.bannersShown(), 0);
    EXPECT_EQ(bannerStrips(), 0);
    // The video object belongs to the network and outlives the manager, so a handler left on it
    // would be called for an object that is gone. The sum covers all seven events, and as no count
    // can be negative, 0 means that none is left.
    qv::RewardBasedVideoAd& video = ads.rewardBasedVideo();
    EXPECT_EQ(video.onAdLoaded.listenerCount() + video.onAdFailedToLoad.listenerCount() +
                  video.onAdOpening.listenerCount() + video.onAdStarted.listenerCount() +
                  video.onAdRewarded.listenerCount() + video.onAdClosed.listenerCount() +
                  video.onAdLeavingApplication.listenerCount(),
              0);
}

TEST_F(AdmobManagerTest, FailedLoadsAreLoggedAndNoVideoShowsUntilTheNextScene) {
    // Set before the start so that the very first requests fail.
    ads.options().failBanner = ads.options().failInterstitial = ads.options().failRewarded = true;
    AdmobManager& manager = startGame();
    step(kLoadFrames);
    // The banner and the interstitial log the same text, hence two lines; the video has its own.
    EXPECT_EQ(log().count("HandleFailedToReceiveAd event received with message: No fill"), 2);
    EXPECT_EQ(log().count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
    EXPECT_EQ(bannerStrips(), 0);

    // The network recovers, but nothing asks again in this scene.
    ads.options().failRewarded = false;
    step(kLoadFrames);
    // The earlier failure still holds: recovery alone loads nothing, so neither the manager nor
    // the game's own showAd can open a video.
    EXPECT_FALSE(manager.ShowRewardBasedVideo());
    GameManager::Instance()->showAd();
    EXPECT_FALSE(ads.videoShowing());

    // Loading the scene again brings a new manager, whose start sends new requests. The rewarded
    // one now succeeds, while the banner and the interstitial are still set to fail.
    AdmobManager& next = startGame();
    step(kLoadFrames);
    EXPECT_TRUE(next.ShowRewardBasedVideo());
    EXPECT_TRUE(ads.videoShowing());
}

}  // namespace
