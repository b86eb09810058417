/*
 * Owns the banner and interstitial objects and borrows the service's one rewarded video. Each
 * request method obtains the service, gets its ad object, attaches logging handlers and only then
 * starts loading; each destroy method detaches those handlers by the ids kept from attaching. The
 * handlers capture this component, so onDestroy has to detach them before it goes away. Rewarded
 * videos run in a cycle: a reward grants the bonus, and closing the video detaches the handlers
 * and requests the next one.
 */
#include "services/AdmobManager.h"

#include "core/FloatText.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <charconv>
#include <type_traits>

namespace {

// The service app/ provides; without one there are no ads (logged once per request).
qv::AdsService* service() {
    qv::Engine* engine = qv::Engine::current();
    // A missing engine is treated like a missing service: null is returned and callers give up
    // quietly after the log line.
    qv::AdsService* s = engine ? engine->service<qv::AdsService>() : nullptr;
    if (!s) qv::Log::error("[ads] no ads service");
    return s;
}

// Shortest text that reads back as the same number ("50", "1280", "0.5").
template <class T>
std::string number(T value) {
    // Chosen at compile time, so one helper serves both the banner's sizes and the reward amount,
    // whatever their number types. The 32 characters below are ample for a 64-bit integer, which
    // needs at most 20 with its sign.
    if constexpr (std::is_floating_point_v<T>) {
        return floatText(value);
    } else {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
}

}  // namespace

void AdmobManager::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "testMode", testMode);
    qv::field(v, "bannerID", bannerID);
    qv::field(v, "interstitialID", interstitialID);
    qv::field(v, "rewardID", rewardID);
}

void AdmobManager::start() {
    nStreakPlayCount = readSetting(SettingsKeys::nStreakPlayCount, NO_AD_COUNT);
    qv::AdsService* ads = service();
    // Leaving here keeps all three ad pointers null, which the show, hide and destroy methods
    // check before acting.
    if (!ads) return;
    ads->setiOSAppPauseOnBackground(true);
    // The completion callback is empty: the three requests below follow at once and do not wait
    // for it.
    ads->initialize([] {});
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdmobManager::onDestroy() {
    DestroyBannerAd();
    DestroyInterstitialAd();
    DestroyRewardBasedVideoAd();
}

std::string AdmobManager::unitFor(const PlatformID& id, const char* testUnit) const {
    return testMode ? testUnit : id.ANDROID;
}

void AdmobManager::RequestBanner() {
    qv::AdsService* ads = service();
    if (!ads) return;
    // A repeated request retires the previous banner before its pointer is replaced.
    if (bannerView) bannerView->destroy();
    bannerView = ads->createBanner(unitFor(bannerID, qv::TestAdUnits::banner), qv::AdSize::SmartBanner,
                                   qv::AdPosition::Top);
    // The order is a contract with DestroyBannerAd, which removes index 0 from onAdLoaded, index 1
    // from onAdFailedToLoad and so on. A listener inserted here needs the same place there, and a
    // larger array.
    bannerHandlers_ = {
        bannerView->onAdLoaded.addListener([this] { HandleAdLoaded(); }),
        bannerView->onAdFailedToLoad.addListener([this](std::string m) { HandleAdFailedToLoad(m); }),
        bannerView->onAdOpening.addListener([this] { HandleAdOpened(); }),
        bannerView->onAdClosed.addListener([this] { HandleAdClosed(); }),
        bannerView->onAdLeavingApplication.addListener([this] { HandleAdLeftApplication(); }),
    };
    // Loading comes last so that the handlers are in place before any result can arrive.
    bannerView->loadAd(qv::AdRequest{});
}

void AdmobManager::RequestInterstitial() {
    qv::AdsService* ads = service();
    if (!ads) return;
    if (interstitial) interstitial->destroy();
    interstitial = ads->createInterstitial(unitFor(interstitialID, qv::TestAdUnits::interstitial));
    // Same positional contract as the banner's, here with DestroyInterstitialAd.
    interstitialHandlers_ = {
        interstitial->onAdLoaded.addListener([this] { HandleOnAdLoaded(); }),
        interstitial->onAdFailedToLoad.addListener([this](std::string m) { HandleOnAdFailedToLoad(m); }),
        interstitial->onAdOpening.addListener([this] { HandleOnAdOpened(); }),
        interstitial->onAdClosed.addListener([this] { HandleOnAdClosed(); }),
        interstitial->onAdLeavingApplication.addListener([this] { HandleOnAdLeavingApplication(); }),
    };
    interstitial->loadAd(qv::AdRequest{});
}

void AdmobManager::RequestRewardBasedVideo() {
    qv::AdsService* ads = service();
    if (!ads) return;
    // Points at an object owned by the service, unlike the shared pointers held for the other two
    // formats, so it is never destroyed here. Each request reaches it through the service and
    // attaches a new set of handlers.
    rewardBasedVideo = &ads->rewardBasedVideo();
    qv::RewardBasedVideoAd& video = *rewardBasedVideo;
    rewardedHandlers_ = {
        video.onAdLoaded.addListener([this] { HandleRewardBasedVideoLoaded(); }),
        video.onAdFailedToLoad.addListener([this](std::string m) { HandleRewardBasedVideoFailedToLoad(m); }),
        video.onAdOpening.addListener([this] { HandleRewardBasedVideoOpened(); }),
        video.onAdStarted.addListener([this] { HandleRewardBasedVideoStarted(); }),
        video.onAdRewarded.addListener([this](qv::Reward r) { HandleRewardBasedVideoRewarded(r); }),
        video.onAdClosed.addListener([this] { HandleRewardBasedVideoClosed(); }),
        video.onAdLeavingApplication.addListener([this] { HandleRewardBasedVideoLeftApplication(); }),
    };
    // The unit is passed with the load, since this shared object is not created for a particular
    // unit as the banner and interstitial are.
    video.loadAd(qv::AdRequest{}, unitFor(rewardID, qv::TestAdUnits::rewardedVideo));
}

bool AdmobManager::ShowRewardBasedVideo() {
    if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) return false;
    rewardBasedVideo->show();
    // True means that showing was asked for, not that the video was watched; the reward arrives
    // separately through HandleRewardBasedVideoRewarded.
    return true;
}

void AdmobManager::HideBanner() {
    // The wish is recorded even when there is no banner, so GetIsHideBanner reports the last call
    // and not what is on the screen.
    isHideBanner = true;
    if (bannerView) bannerView->hide();
}

void AdmobManager::ShowBanner() {
    isHideBanner = false;
    if (bannerView) bannerView->show();
}

void AdmobManager::DestroyBannerAd() {
    if (!bannerView) return;
    qv::BannerView& b = *bannerView;
    // Handlers leave before the banner is destroyed, so nothing it raises from then on reaches
    // this component.
    b.onAdLoaded.removeListener(bannerHandlers_[0]);
    b.onAdFailedToLoad.removeListener(bannerHandlers_[1]);
    b.onAdOpening.removeListener(bannerHandlers_[2]);
    b.onAdClosed.removeListener(bannerHandlers_[3]);
    b.onAdLeavingApplication.removeListener(bannerHandlers_[4]);
    b.destroy();
}

void AdmobManager::DestroyInterstitialAd() {
    if (!interstitial) return;
    qv::InterstitialAd& i = *interstitial;
    i.onAdLoaded.removeListener(interstitialHandlers_[0]);
    i.onAdFailedToLoad.removeListener(interstitialHandlers_[1]);
    i.onAdOpening.removeListener(interstitialHandlers_[2]);
    i.onAdClosed.removeListener(interstitialHandlers_[3]);
    i.onAdLeavingApplication.removeListener(interstitialHandlers_[4]);
    i.destroy();
}

void AdmobManager::DestroyRewardBasedVideoAd() {
    // The SDK's shared object stays; only this manager's handlers leave it.
    if (!rewardBasedVideo) return;
    qv::RewardBasedVideoAd& v = *rewardBasedVideo;
    // These ids belong to the latest request only, so a set must be detached here before another
    // request overwrites them.
    v.onAdLoaded.removeListener(rewardedHandlers_[0]);
    v.onAdFailedToLoad.removeListener(rewardedHandlers_[1]);
    v.onAdOpening.removeListener(rewardedHandlers_[2]);
    v.onAdStarted.removeListener(rewardedHandlers_[3]);
    v.onAdRewarded.removeListener(rewardedHandlers_[4]);
    v.onAdClosed.removeListener(rewardedHandlers_[5]);
    v.onAdLeavingApplication.removeListener(rewardedHandlers_[6]);
}

void AdmobManager::HandleAdLoaded() {
    qv::Log::info("HandleAdLoaded event received");
    // The banner pointer is used unchecked because RequestBanner assigns it before attaching this
    // handler and starting the load.
    qv::Log::info("Ad Height: " + number(bannerView->heightInPixels()) + ", width: " + number(bannerView->widthInPixels()));
}
void AdmobManager::HandleAdFailedToLoad(const std::string& message) {
    qv::Log::info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobManager::HandleAdOpened() { qv::Log::info("HandleAdOpened event received"); }
void AdmobManager::HandleAdClosed() { qv::Log::info("HandleAdClosed event received"); }
void AdmobManager::HandleAdLeftApplication() { qv::Log::info("HandleAdLeftApplication event received"); }

// Logs the same words as the banner's handler, so this line alone does not tell which format
// loaded.
void AdmobManager::HandleOnAdLoaded() { qv::Log::info("HandleAdLoaded event received"); }
void AdmobManager::HandleOnAdFailedToLoad(const std::string& message) {
    qv::Log::info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobManager::HandleOnAdOpened() { qv::Log::info("HandleAdOpened event received"); }
void AdmobManager::HandleOnAdClosed() { qv::Log::info("HandleAdClosed event received"); }
void AdmobManager::HandleOnAdLeavingApplication() { qv::Log::info("HandleAdLeavingApplication event received"); }

void AdmobManager::HandleRewardBasedVideoLoaded() { qv::Log::info("HandleRewardBasedVideoLoaded event received"); }
void AdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    qv::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdmobManager::HandleRewardBasedVideoOpened() { qv::Log::info("HandleRewardBasedVideoOpened event received"); }
void AdmobManager::HandleRewardBasedVideoStarted() { qv::Log::info("HandleRewardBasedVideoStarted event received"); }

void AdmobManager::HandleRewardBasedVideoRewarded(const qv::Reward& reward) {
    qv::Log::info("HandleRewardBasedVideoRewarded event received for " + number(reward.amount) + " " + reward.type);
    // The bonus hangs on the reward event alone; a video closed without one grants nothing.
    GameManager::Instance()->BonusPoints();
}

void AdmobManager::HandleRewardBasedVideoClosed() {
    qv::Log::info("HandleRewardBasedVideoClosed event received");
    // Sets normal speed outright instead of restoring an earlier value, so time runs at 1 after
    // the video whatever it was before.
    qv::Time::setTimeScale(1.f);
    // Must precede the new request. The video object is shared and stays the same, so a second set
    // of handlers on top of the first would run twice per event and grant the bonus twice.
    DestroyRewardBasedVideoAd();
    // Loads the next video straight away; until it is ready, ShowRewardBasedVideo returns false.
    RequestRewardBasedVideo();
}

void AdmobManager::HandleRewardBasedVideoLeftApplication() {
    qv::Log::info("HandleRewardBasedVideoLeftApplication event received");
}
