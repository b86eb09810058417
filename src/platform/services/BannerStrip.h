#pragma once

#include "platform/math/Vec2.h"

#include <functional>

namespace qv {

class GameObject;

/// How the desktop ads service draws a banner: a house ad for the game itself, a strip across
/// the top of the screen sized in screen pixels like the network's smart banner.
namespace BannerStrip {
inline constexpr const char* kObjectName = "AdBanner";

/// The smart banner's height in pixels for a screen that many pixels high: the network's
/// 32 dp up to 400 dp and 50 dp up to 720 dp, with one dp a pixel up to 720 pixels and the
/// window taken as 720 dp tall above that.
float smartHeight(float screenHeight);
/// The strip's height on this screen (pixels): the smart height, or on a phone that says its
/// pixel ratio the standard 50-point phone banner.
float heightInPixels(Vec2 screenSize);
/// Builds the strip, hidden until placed; `testAd` marks it the way test units are marked.
/// `onClick` runs when the player taps the ad.
GameObject* build(bool testAd, std::function<void()> onClick);
/// Sizes the strip to the screen's width and the smart height, across the top.
void place(GameObject& strip, Vec2 screenSize);
}  // namespace BannerStrip

}  // namespace qv
