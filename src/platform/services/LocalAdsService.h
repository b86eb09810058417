#pragma once

#include "platform/scene/Engine.h"
#include "platform/services/AdsService.h"
#include "platform/services/RewardedVideoScreen.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qv {

/// The desktop ads service: a network that answers every load after a short while, shows a
/// banner as a house-ad strip over the top of the screen and a rewarded video as a full-screen
/// clip with a countdown and a close button. Closing after the countdown gives the reward and
/// then the close; closing early gives only the close. A tap on the banner opens and closes it.
/// A banner that follows one whose ad showed (the same banner in the next scene) answers at once.
/// Events are held until the next frame's
/// input pass and delivered there, on the main thread, as a real SDK's are posted back to it.
class LocalAdsService final : public AdsService, public Subsystem {
public:
    struct Options {
        bool failBanner = false;        // loads fail with a message (tests, demonstrations)
        bool failInterstitial = false;
        bool failRewarded = false;
        float loadSeconds = 0.5f;       // real seconds from a load to its answer
        float videoSeconds = 5.f;       // length of the rewarded clip
        Reward reward{"points", 1.0};  // what the rewarded unit is set up to grant
    };
    static constexpr const char* kNoFill = "No fill";
    static constexpr const char* kInvalidUnit = "Invalid ad unit id";

    /// QUIVVLE_ADS_FAIL holding "banner", "interstitial", "rewarded" or "all" turns failures on.
    static Options optionsFromEnvironment();

    explicit LocalAdsService(Options options);
    LocalAdsService() : LocalAdsService(Options{}) {}
    ~LocalAdsService() override;

    void setiOSAppPauseOnBackground(bool pause) override;
    void initialize(std::function<void()> done) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;

    void pollInput() override;
    void sceneUnloading() override;

    Options& options() { return options_; }
    bool initialized() const { return initialized_; }
    /// Banners loaded, not hidden and not destroyed: the strips on screen.
    int bannersShown() const;
    bool videoShowing() const;
    /// What the video's close button does.
    void closeVideo();

private:
    class Banner;
    class Interstitial;
    class RewardedVideo;
    friend class Banner;
    friend class Interstitial;
    friend class RewardedVideo;

    /// Runs `event` in the input pass of the first frame at least `delaySeconds` from now.
    void post(float delaySeconds, std::function<void()> event);
    /// The failure message of a load for that unit, or empty when it will fill.
    std::string loadFailure(bool failing, const std::string& unitId) const;

    struct Pending {
        double due;
        std::function<void()> fire;
    };
    Options options_;
    bool initialized_ = false;
    double clock_ = 0.0;  // unscaled seconds seen by pollInput
    std::deque<Pending> pending_;
    std::deque<Pending> due_;  // the events firing this frame; kept for its storage
    std::vector<std::weak_ptr<Banner>> banners_;
    /// Units whose banner went while its ad showed: the network keeps that ad for the app.
    std::set<std::string> heldFills_;
    std::unique_ptr<RewardedVideo> video_;
};

}  // namespace qv
