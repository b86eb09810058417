/*
 * Plays the part of an ad network inside the app, with banners, interstitials and a rewarded video
 * whose loads succeed or fail as the options say. Ad events are not raised within the call that
 * causes them: they go through post into a queue ordered by due time, and pollInput fires them as
 * its clock passes them. Banners and interstitials belong to the caller and are reached through
 * weak pointers, while the one rewarded video belongs to the service. The service must outlive the
 * ads it makes, since they keep a reference to it.
 */
#include "platform/services/LocalAdsService.h"

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/BannerStrip.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {
Vec2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
}  // namespace

// A banner's state is three flags, and shown() combines them; the strip on screen follows that
// through refresh. It must be owned by a shared_ptr, as createBanner arranges, or weak_from_this
// would give queued events nothing to lock.
class LocalAdsService::Banner final : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(LocalAdsService& service, std::string unitId) : service_(service), unitId_(std::move(unitId)) {}

    void loadAd(const AdRequest&) override {
        if (destroyed_) return;
        Log::info("[ads] banner request for " + unitId_);
        // The outcome is settled when the load is asked for and only delivered later.
        std::string failure = service_.loadFailure(service_.options_.failBanner, unitId_);
        // The ad a banner of this unit showed is still at hand: the next one (the same banner in
        // the next scene) answers at once, under the scene-change cover, instead of leaving the
        // top of the new scene bare for a load and popping in over it.
        const bool atHand = failure.empty() && service_.heldFills_.erase(unitId_) > 0;
        std::weak_ptr<Banner> self = weak_from_this();
        service_.post(atHand ? 0.f : service_.options_.loadSeconds, [self, failure] {
            std::shared_ptr<Banner> banner = self.lock();
            // The caller may have let go of the banner or destroyed it while the load was pending;
            // either way no event is raised.
            if (!banner || banner->destroyed_) return;
            if (!failure.empty()) {
                banner->onAdFailedToLoad.invoke(failure);
                return;
            }
            // A loaded banner shows itself; the game never asks.
            banner->loaded_ = true;
            // The strip goes up before the handlers run, so they find the banner already in place.
            // A banner hidden during its load still reports onAdLoaded but stays off the screen.
            banner->refresh();
            banner->onAdLoaded.invoke();
        });
    }
    void hide() override {
        hidden_ = true;
        refresh();
    }
    void show() override {
        hidden_ = false;
        refresh();
    }
    void destroy() override {
        // Must come before destroyed_ is set, since shown() is false from then on. For the same
        // reason a second destroy leaves no further ad at hand, and neither does a banner that was
        // hidden or never loaded.
        if (shown()) service_.heldFills_.insert(unitId_);
        destroyed_ = true;
        if (GameObject* o = strip_.get()) qv::destroy(o);
        strip_ = nullptr;
    }
    float heightInPixels() const override { return BannerStrip::heightInPixels(screenSize()); }
    float widthInPixels() const override { return screenSize().x; }

    bool shown() const { return loaded_ && !hidden_ && !destroyed_; }
    /// A tap on the strip opens the ad; the house ad is the game itself, so it closes again at
    /// once and the player stays in the app.
    void tapped() {
        if (!shown()) return;
        Log::info("[ads] banner tapped");
        std::weak_ptr<Banner> self = weak_from_this();
        service_.post(0.f, [self] {
            if (std::shared_ptr<Banner> banner = self.lock(); banner && !banner->destroyed_) banner->onAdOpening.invoke();
        });
        // Due at the same moment as the opening event but posted after it, and post keeps that
        // order.
        service_.post(0.f, [self] {
            if (std::shared_ptr<Banner> banner = self.lock(); banner && !banner->destroyed_) banner->onAdClosed.invoke();
        });
    }
    /// Puts the strip on screen, fitted to the screen's size, or takes it off.
    void refresh() {
        if (!shown()) {
            // The strip is only switched off, so a later show can use it again without building a
            // new one.
            if (GameObject* o = strip_.get()) o->setActive(false);
            return;
        }
        // A scene change took the old strip with it: the banner is the app's, so it comes back.
        if (!strip_) {
            std::weak_ptr<Banner> self = weak_from_this();
            strip_ = BannerStrip::build(unitId_ == TestAdUnits::banner, [self] {
                if (std::shared_ptr<Banner> banner = self.lock()) banner->tapped();
            });
        }
        // Placed afresh on every call; pollInput calls refresh each frame for shown banners, which
        // is how the strip follows a change of screen size.
        BannerStrip::place(*strip_, screenSize());
        strip_->setActive(true);
    }

private:
    LocalAdsService& service_;
    std::string unitId_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    Handle<GameObject> strip_;
};

// Loads in the same way as a banner, but has nothing on screen and no ad held over, so it waits
// the full loadSeconds each time. Once loaded, it reports so until it is destroyed.
class LocalAdsService::Interstitial final : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(LocalAdsService& service, std::string unitId) : service_(service), unitId_(std::move(unitId)) {}

    void loadAd(const AdRequest&) override {
        if (destroyed_) return;
        Log::info("[ads] interstitial request for " + unitId_);
        std::string failure = service_.loadFailure(service_.options_.failInterstitial, unitId_);
        std::weak_ptr<Interstitial> self = weak_from_this();
        service_.post(service_.options_.loadSeconds, [self, failure] {
            std::shared_ptr<Interstitial> ad = self.lock();
            if (!ad || ad->destroyed_) return;
            if (!failure.empty()) {
                ad->onAdFailedToLoad.invoke(failure);
                return;
            }
            ad->loaded_ = true;
            ad->onAdLoaded.invoke();
        });
    }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void destroy() override { destroyed_ = true; }

private:
    LocalAdsService& service_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// Goes from loaded to showing to closed, and needs a new load before each play. Its queued events
// capture this directly, which holds because the service owns both the video and the queue.
class LocalAdsService::RewardedVideo final : public RewardBasedVideoAd {
public:
    explicit RewardedVideo(LocalAdsService& service) : service_(service) {}

    void loadAd(const AdRequest&, const std::string& unitId) override {
        Log::info("[ads] rewarded video request for " + unitId);
        std::string failure = service_.loadFailure(service_.options_.failRewarded, unitId);
        // Only the latest load answers, as the SDK's one object holds one request.
        const int request = ++requests_;
        service_.post(service_.options_.loadSeconds, [this, request, failure] {
            // A second load asked for before the first has answered raises requests_ to 2, so the
            // first one's event, carrying 1, drops out and only the second reports.
            if (request != requests_) return;
            if (!failure.empty()) {
                onAdFailedToLoad.invoke(failure);
                return;
            }
            loaded_ = true;
            onAdLoaded.invoke();
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        // A load may finish while a video is still playing; showing_ then keeps the new one from
        // starting over it.
        if (!loaded_ || showing_) return;
        loaded_ = false;  // a video plays once per load
        showing_ = true;
        played_ = 0.f;
        Log::info("[ads] rewarded video playing (" + std::to_string(static_cast<int>(service_.options_.videoSeconds)) + " s)");
        screen_.open([this] { close(); });
        service_.post(0.f, [this] { onAdOpening.invoke(); });
        service_.post(0.f, [this] { onAdStarted.invoke(); });
    }

    bool showing() const { return showing_; }
    void advance(float seconds) {
        if (!showing_) return;
        played_ += seconds;
        // Running past the end does not close the video; it stays up until close or dismiss.
        screen_.play(played_, service_.options_.videoSeconds);
    }
    void close() {
        // A second close is ignored, so one play cannot give its reward twice.
        if (!showing_) return;
        // Judged by the time played when it closes: with videoSeconds at 5, closing at 4.9 earns
        // nothing and closing at 5 earns the reward.
        const bool earned = played_ >= service_.options_.videoSeconds;
        showing_ = false;
        screen_.close();
        Log::info(earned ? "[ads] rewarded video closed after the countdown" : "[ads] rewarded video closed early");
        if (earned) {
            Reward reward = service_.options_.reward;
            // Posted before the closed event, so the game hears of the reward first. The reward is
            // copied now, as the options stand at closing.
            service_.post(0.f, [this, reward] { onAdRewarded.invoke(reward); });
        }
        service_.post(0.f, [this] { onAdClosed.invoke(); });
    }
    /// The scene under the video is going: the video goes with it, unwatched and unannounced.
    void dismiss() {
        showing_ = false;
        screen_.close();
    }

private:
    LocalAdsService& service_;
    RewardedVideoScreen screen_;
    int requests_ = 0;
    bool loaded_ = false;
    bool showing_ = false;
    float played_ = 0.f;  // real seconds
};

// The value must match exactly, in lower case. An unset variable or any other word makes nothing
// fail, and the remaining options keep their defaults.
LocalAdsService::Options LocalAdsService::optionsFromEnvironment() {
    Options o;
    const char* env = std::getenv("QUIVVLE_ADS_FAIL");
    std::string v = env ? env : "";
    o.failBanner = v == "banner" || v == "all";
    o.failInterstitial = v == "interstitial" || v == "all";
    o.failRewarded = v == "rewarded" || v == "all";
    return o;
}

// The video is handed a service still under construction, so its constructor may only store the
// reference.
LocalAdsService::LocalAdsService(Options options)
    : options_(std::move(options)), video_(std::make_unique<RewardedVideo>(*this)) {}

// Defaulted here because RewardedVideo is complete only in this file, and destroying the
// unique_ptr needs the whole type.
LocalAdsService::~LocalAdsService() = default;

void LocalAdsService::setiOSAppPauseOnBackground(bool) {}

void LocalAdsService::initialize(std::function<void()> done) {
    initialized_ = true;
    Log::info("[ads] initialized");
    // Posted like the ad events, so the caller is told from a later pollInput and not from inside
    // initialize.
    if (done) post(0.f, std::move(done));
}

std::shared_ptr<BannerView> LocalAdsService::createBanner(const std::string& unitId, AdSize, AdPosition) {
    auto banner = std::make_shared<Banner>(*this, unitId);
    // The list holds weak pointers, so banners their owners have dropped are cleared out as new
    // ones come.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdsService::createInterstitial(const std::string& unitId) {
    return std::make_shared<Interstitial>(*this, unitId);
}

RewardBasedVideoAd& LocalAdsService::rewardBasedVideo() { return *video_; }

// Keeps pending_ sorted by due time. upper_bound puts a new event after those due at the same
// moment: with events due at 1 and 2, another due at 1 goes between them. Events posted together
// therefore fire in the order they were posted. A negative delay counts as none.
void LocalAdsService::post(float delaySeconds, std::function<void()> event) {
    const double due = clock_ + std::max(0.f, delaySeconds);
    auto at = std::upper_bound(pending_.begin(), pending_.end(), due,
                               [](double d, const Pending& p) { return d < p.due; });
    pending_.insert(at, Pending{due, std::move(event)});
}

std::string LocalAdsService::loadFailure(bool failing, const std::string& unitId) const {
    // Checked first, so a missing unit id fails even when the options let loads succeed. An empty
    // result means that the load succeeds.
    if (unitId.empty()) return kInvalidUnit;
    return failing ? kNoFill : "";
}

void LocalAdsService::pollInput() {
    clock_ += Time::unscaledDeltaTime();
    // Events posted while these run (a close that asks for the next video) wait for a later
    // frame, so a handler never runs inside the call that caused it.
    std::deque<Pending>& due = due_;
    // The due events are all moved out before the first one fires. One posted by a handler with no
    // delay is due at the current clock_, but lands in pending_ after this loop and so fires on
    // the next call.
    while (!pending_.empty() && pending_.front().due <= clock_) {
        due.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    for (Pending& p : due) p.fire();
    due.clear();

    video_->advance(Time::unscaledDeltaTime());
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
    // Also puts a strip back after a scene change, as refresh builds a new one when the old has
    // gone.
    for (auto& weak : banners_)
        if (std::shared_ptr<Banner> banner = weak.lock(); banner && banner->shown()) banner->refresh();
}

void LocalAdsService::sceneUnloading() { video_->dismiss(); }

// Goes by the banners' flags, so one whose strip went with its scene still counts before refresh
// has rebuilt it.
int LocalAdsService::bannersShown() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(), [](const std::weak_ptr<Banner>& b) {
        std::shared_ptr<Banner> banner = b.lock();
        return banner && banner->shown();
    }));
}

bool LocalAdsService::videoShowing() const { return video_->showing(); }

void LocalAdsService::closeVideo() { video_->close(); }

}  // namespace qv
