#include "platform/services/BannerStrip.h"

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace qv::BannerStrip {

namespace {
constexpr Color kStrip = Color::bytes(91, 44, 158);
constexpr Color kJelly = Color::bytes(255, 92, 138);
constexpr Color kBadge = Color::bytes(255, 214, 64);
constexpr Color kInk = Color::bytes(58, 42, 90);
constexpr Color kPlay = Color::bytes(67, 195, 94);
// The strip's own layout is drawn for this height and scaled to the smart height.
constexpr float kDesignHeight = 90.f;
constexpr float kDesignWidth = 1280.f;  // content width at the design height
constexpr float kPhoneHeightPoints = 50.f;

Image* fill(GameObject& o, Color c, float radius) {
    auto* image = o.addComponent<Image>();
    image->color = c;
    image->shape = Image::Shape::RoundedRect;
    image->cornerRadius = radius;
    return image;
}
}  // namespace

float smartHeight(float screenHeight) {
    if (screenHeight <= 400.f) return 32.f;
    // A desktop window reads as a device at most 720 dp tall (a landscape tablet), so a large
    // monitor gets a strip in proportion instead of a 90 dp one over the game's top labels.
    return 50.f * std::max(1.f, screenHeight / 720.f);
}

float heightInPixels(Vec2 screenSize) {
    const float pixelRatio = Screen::pixelRatio();
    return pixelRatio > 0.f ? kPhoneHeightPoints * pixelRatio : smartHeight(screenSize.y);
}

GameObject* build(bool testAd, std::function<void()> onClick) {
    GameObject* root = OverlayParts::root(kObjectName);
    // One reference pixel per screen pixel: the strip is sized in pixels, as the network's.
    root->getComponent<Canvas>()->matchWidthOrHeight = 1.f;

    GameObject* back = OverlayParts::element("Back", *root, {0.f, 1.f}, {0.f, 0.f}, {0.f, kDesignHeight});
    auto* backRect = back->getComponent<RectTransform>();
    backRect->anchorMax = {1.f, 1.f};
    backRect->pivot = {0.5f, 1.f};
    back->addComponent<Image>()->color = kStrip;
    // The whole strip is the ad: a tap anywhere on it opens it.
    auto* tap = back->addComponent<Button>();
    tap->onClick.addListener(std::move(onClick));
    tap->pressedColor = Color::white();
    GameObject* strip = OverlayParts::element("Content", *root, {0.5f, 1.f}, {0.f, 0.f}, {kDesignWidth, kDesignHeight});
    strip->getComponent<RectTransform>()->pivot = {0.5f, 1.f};

    GameObject* jelly = OverlayParts::element("Jelly", *strip, {0.f, 0.5f}, {70.f, 0.f}, {64.f, 64.f});
    fill(*jelly, kJelly, 32.f);
    OverlayParts::label(*strip, "Quivvle", {-330.f, 14.f}, {300.f, 50.f}, 40, Color::white(), Text::FontStyle::Bold)
        ->alignment = Text::Alignment::MiddleLeft;
    OverlayParts::label(*strip, "Fling the jelly. Stick to walls. Beat your best!", {-150.f, -22.f}, {660.f, 34.f}, 24,
                        Color::white())
        ->alignment = Text::Alignment::MiddleLeft;

    GameObject* play = OverlayParts::element("Install", *strip, {1.f, 0.5f}, {-120.f, 0.f}, {180.f, 60.f});
    fill(*play, kPlay, 22.f);
    OverlayParts::label(*play, "PLAY", {0.f, 0.f}, {170.f, 56.f}, 32, Color::white(), Text::FontStyle::Bold);

    if (testAd) {
        GameObject* badge = OverlayParts::element("TestAd", *strip, {0.5f, 0.5f}, {-250.f, 16.f}, {110.f, 26.f});
        fill(*badge, kBadge, 8.f)->gloss = false;
        OverlayParts::label(*badge, "Test Ad", {0.f, 0.f}, {106.f, 24.f}, 18, kInk, Text::FontStyle::Bold);
    }
    root->setActive(false);
    return root;
}

void place(GameObject& root, Vec2 screenSize) {
    auto* canvas = root.getComponent<Canvas>();
    // A phone's browser says how many pixels make a point: there the strip is the networks'
    // standard 50-point phone banner, laid out in points (a finger's height, its text
    // readable); elsewhere it is sized in pixels as above.
    const float pixelRatio = Screen::pixelRatio();
    canvas->referenceResolution = pixelRatio > 0.f ? screenSize / pixelRatio : screenSize;
    Transform* back = root.transform().find("Back");
    Transform* content = root.transform().find("Content");
    if (!back || !content) return;
    // The strip is as wide as the screen; the house ad keeps its proportions, scaled to the
    // smart height and centred.
    const float height = pixelRatio > 0.f ? kPhoneHeightPoints : smartHeight(screenSize.y);
    back->gameObject().getComponent<RectTransform>()->sizeDelta = {0.f, height};
    const float scale = height / kDesignHeight;
    content->setLocalScale({scale, scale, 1.f});
}

}  // namespace qv::BannerStrip
