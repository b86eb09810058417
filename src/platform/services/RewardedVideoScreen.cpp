/*
 * Builds the clip as a tree of UI elements under one overlay root, then moves it purely from the
 * time it is handed. The open step keeps handles to the three parts that change (jelly, progress
 * bar, countdown text), and play writes their text, size, position and scale. There is no clock
 * here, so the picture stands still unless the caller keeps calling play. Everything hangs from
 * the root, so destroying that ends the video.
 */
#include "platform/services/RewardedVideoScreen.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

namespace {
constexpr Color kBlack = Color::bytes(0, 0, 0);
constexpr Color kSky = Color::bytes(120, 200, 240);
constexpr Color kGround = Color::bytes(92, 184, 76);
constexpr Color kJelly = Color::bytes(255, 92, 138);
constexpr Color kTitle = Color::bytes(91, 44, 158);
constexpr Color kBar = Color::bytes(255, 214, 64);
constexpr Color kClose = Color::bytes(40, 40, 48);
constexpr float kGroundTop = -300.f;   // reference pixels from the centre
constexpr float kJellySize = 200.f;
constexpr float kHopSeconds = 0.8f;    // one hop of the jelly in the clip
// At the top of a hop the jelly's head reaches -300 + 240 + 200 = 140, just under the tagline's
// box, whose lower edge is 190 - 45 = 145.
constexpr float kHopHeight = 240.f;    // reference pixels: it clears the tagline above
constexpr float kCrossSeconds = 4.f;   // the jelly crosses the screen in this time
constexpr float kBarWidth = 1920.f;
}  // namespace

void RewardedVideoScreen::open(std::function<void()> onClose) {
    // A second open replaces the first; without this the old root would stay on screen with no
    // handle left to destroy it.
    close();
    GameObject* root = OverlayParts::root(kObjectName, OverlayParts::kSortingOrder + 100);
    root_ = root;
    // The black backdrop takes every press, so nothing under the video reacts to it.
    OverlayParts::stretched("Backdrop", *root)->addComponent<Image>()->color = kBlack;

    GameObject* clip = OverlayParts::element("Clip", *root, {0.5f, 0.5f}, {0.f, 0.f}, {1920.f, 1080.f});
    clip->addComponent<Image>()->color = kSky;
    // The clip's lower edge is at -540, so the ground is -300 + 540 = 240 high and centred at
    // (-300 - 540) / 2 = -420.
    GameObject* ground = OverlayParts::element("Ground", *clip, {0.5f, 0.5f}, {0.f, (kGroundTop - 540.f) * 0.5f},
                                               {1920.f, kGroundTop + 540.f});
    ground->addComponent<Image>()->color = kGround;
    OverlayParts::label(*clip, "Quivvle", {0.f, 330.f}, {1400.f, 240.f}, 200, kTitle, Text::FontStyle::Bold);
    OverlayParts::label(*clip, "Fling it. Stick it. Beat your best!", {0.f, 190.f}, {1400.f, 90.f}, 64, Color::white(),
                        Text::FontStyle::Bold)
        ->outlineColor = kTitle;

    GameObject* jelly = OverlayParts::element("Jelly", *clip, {0.5f, 0.5f}, {0.f, 0.f}, {kJellySize, kJellySize});
    auto* body = jelly->addComponent<Image>();
    body->color = kJelly;
    body->shape = Image::Shape::RoundedRect;
    body->cornerRadius = kJellySize * 0.45f;
    for (float side : {-1.f, 1.f}) {
        GameObject* eye = OverlayParts::element("Eye", *jelly, {0.5f, 0.5f}, {side * 40.f, 20.f}, {44.f, 56.f});
        auto* white = eye->addComponent<Image>();
        white->shape = Image::Shape::RoundedRect;
        white->cornerRadius = 20.f;
        white->gloss = false;
        // The offset is not mirrored by side, so both eyes look the same way.
        GameObject* pupil = OverlayParts::element("Pupil", *eye, {0.5f, 0.5f}, {6.f, -4.f}, {22.f, 28.f});
        auto* dark = pupil->addComponent<Image>();
        dark->color = kTitle;
        dark->shape = Image::Shape::RoundedRect;
        dark->cornerRadius = 10.f;
        dark->gloss = false;
    }
    // With the pivot at its feet, the jelly's position is the point that touches the ground, and
    // squashing it does not lift it off.
    jelly->getComponent<RectTransform>()->pivot = {0.5f, 0.f};
    jelly_ = jelly->getComponent<RectTransform>();

    GameObject* bar = OverlayParts::element("Progress", *clip, {0.f, 0.f}, {0.f, 0.f}, {0.f, 12.f});
    // Pivot in the lower left corner, so a growing width extends the bar to the right only.
    bar->getComponent<RectTransform>()->pivot = {0.f, 0.f};
    bar->addComponent<Image>()->color = kBar;
    progress_ = bar->getComponent<RectTransform>();

    GameObject* badge = OverlayParts::element("Countdown", *root, {0.f, 1.f}, {250.f, -70.f}, {420.f, 80.f});
    auto* badgeImage = badge->addComponent<Image>();
    badgeImage->color = {0.f, 0.f, 0.f, 0.6f};
    badgeImage->shape = Image::Shape::RoundedRect;
    badgeImage->gloss = false;
    countdown_ = OverlayParts::label(*badge, "", {0.f, 0.f}, {400.f, 80.f}, 40, Color::white(), Text::FontStyle::Bold);

    // Escape (the phone's back) is the close button, with its rule for the reward.
    OverlayParts::button(*root, "Close", "✕", {1.f, 1.f}, {-80.f, -70.f}, {100.f, 100.f}, kClose, std::move(onClose))
        ->addComponent<BackKey>();
    // Sets the starting pose before the first frame. The real length is not known yet; a length of
    // 0 would show the reward as earned.
    play(0.f, 1.f);
}

void RewardedVideoScreen::play(float played, float length) {
    if (!root_) return;
    const float left = std::max(0.f, length - played);
    // Rounding up keeps "1 s" on show until the time is really over: 6.8 seconds left reads as 7,
    // and 0 is never counted.
    if (countdown_)
        countdown_->text = left > 0.f ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                      : "Reward earned ✓";
    // A video without length counts as finished, in step with the countdown; 2.5 of 10 seconds
    // gives a bar of 480.
    if (progress_) progress_->sizeDelta = {kBarWidth * mathf::clamp01(length > 0.f ? played / length : 1.f), 12.f};
    if (jelly_) {
        // Hops from the left edge to the right, squashed while it touches the ground.
        const float cross = std::fmod(played, kCrossSeconds) / kCrossSeconds;
        // Five hops fit one crossing (4 / 0.8), so the jelly is on the ground when it jumps back
        // to the left.
        const float hop = std::fmod(played, kHopSeconds) / kHopSeconds;
        // A parabola that is 0 at both ends of the hop and peaks at 240 halfway.
        const float height = kHopHeight * 4.f * hop * (1.f - hop);
        // Only the lowest 60 pixels squash: 0.75 on the ground, 0.875 at height 30, 1 from 60 up.
        // The width takes up the difference, 1.25 on the ground.
        const float squash = 1.f - 0.25f * std::max(0.f, 1.f - height / 60.f);
        // Runs from -1100 to 1100, past the clip's edges at 960, so even at its widest (125 to
        // each side) the jump back happens out of sight.
        jelly_->anchoredPosition = {-1100.f + 2200.f * cross, kGroundTop + height};
        jelly_->transform().setLocalScale({2.f - squash, squash, 1.f});
    }
}

void RewardedVideoScreen::close() {
    // The handle is empty after a scene change or an earlier close, so closing again does nothing.
    if (GameObject* o = root_.get()) destroy(o);
    root_ = nullptr;
}

}  // namespace qv
