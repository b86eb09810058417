#pragma once

#include "platform/scene/Component.h"
#include "platform/services/AdsService.h"
#include "services/PlatformID.h"

#include <array>
#include <memory>
#include <string>

/// Connects the scene to the ads SDK: before its first frame it requests a banner across the
/// top, an interstitial and a rewarded video; a watched video grants the game-over bonus.
/// Every SDK event is logged. Not a scene singleton: the game flow finds it by type.
class AdmobManager : public qv::Component {
    QV_COMPONENT(AdmobManager)
public:
    static constexpr int NO_AD_COUNT = 10;

    /// Every request uses the network's test unit for its format instead of the ids below.
    bool testMode = false;
    PlatformID bannerID;
    PlatformID interstitialID;
    PlatformID rewardID;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    /// Shows the rewarded video when one is loaded; false, showing nothing, otherwise.
    bool ShowRewardBasedVideo();
    void HideBanner();
    void ShowBanner();
    bool GetIsHideBanner() const { return isHideBanner; }
    /// No rule says when an interstitial is shown, so the end of a game shows none.
    void GameOver() {}
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    void DestroyRewardBasedVideoAd();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const qv::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    /// Read from the stored settings at start; nothing uses it yet.
    int streakPlayCount() const { return nStreakPlayCount; }

private:
    /// The unit for a format: the network's test unit in test mode, else the Android id.
    std::string unitFor(const PlatformID& id, const char* testUnit) const;

    std::shared_ptr<qv::BannerView> bannerView;
    std::shared_ptr<qv::InterstitialAd> interstitial;
    qv::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    bool isHideBanner = false;
    int nStreakPlayCount = NO_AD_COUNT;

    // Listener ids of the attached handlers, in attaching order.
    std::array<int, 5> bannerHandlers_{};
    std::array<int, 5> interstitialHandlers_{};
    std::array<int, 7> rewardedHandlers_{};
};
