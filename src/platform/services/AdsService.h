#pragma once

#include "platform/ui/UiEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace qv {

/// A request with no targeting, keywords or test devices: the game never sends any.
struct AdRequest {};

enum class AdPosition { Top };
/// Full screen width, with the height the ad network picks for the screen's height.
enum class AdSize { SmartBanner };

/// What a watched rewarded video grants, as the ad unit is set up on the network's side.
struct Reward {
    std::string type;
    double amount = 0.0;
};

/// The ad network's published test units: they always fill and never pay.
namespace TestAdUnits {
inline constexpr const char* banner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* interstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* rewardedVideo = "ca-app-pub-3940256099942544/5224354917";
}  // namespace TestAdUnits

// Every event reaches its listeners on the main thread, during a frame, never from inside the
// call that caused it. Listeners are attached and detached by id, as the game subscribes and
// unsubscribes its handlers.

/// A banner strip. Once loaded it shows itself until hidden or destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    UiEvent<> onAdLoaded;
    UiEvent<std::string> onAdFailedToLoad;
    UiEvent<> onAdOpening;
    UiEvent<> onAdClosed;
    UiEvent<> onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    /// Takes the banner off the screen for good; its pending events are dropped. Safe to repeat.
    virtual void destroy() = 0;
    virtual float heightInPixels() const = 0;
    virtual float widthInPixels() const = 0;
};

/// A full-screen ad loaded ahead of time.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    UiEvent<> onAdLoaded;
    UiEvent<std::string> onAdFailedToLoad;
    UiEvent<> onAdOpening;
    UiEvent<> onAdClosed;
    UiEvent<> onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Pending events are dropped. Safe to repeat.
    virtual void destroy() = 0;
};

/// The one rewarded-video object of the app: loaded for a unit, shown once per load.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    UiEvent<> onAdLoaded;
    UiEvent<std::string> onAdFailedToLoad;
    UiEvent<> onAdOpening;
    UiEvent<> onAdStarted;
    UiEvent<Reward> onAdRewarded;
    UiEvent<> onAdClosed;
    UiEvent<> onAdLeavingApplication;

    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    /// True only when show() will display a video.
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

/// The mobile ads SDK as the game uses it.
class AdsService {
public:
    virtual ~AdsService() = default;
    /// iOS only: whether the app pauses while a full-screen ad covers it.
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    /// Starts the SDK; ads may be requested at once, without waiting for `done`.
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    /// The same object on every call.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace qv
