#pragma once

namespace qv {

/// The frame size in pixels as the render system last saw it (1280 × 720 until a device
/// says otherwise). Cameras, the user interface and scripted input read it.
///
/// The functions read and write the engine's Screen::State service, which whoever puts a run
/// together provides (engine.provide<Screen::State>); with no engine or none provided, a
/// state kept for the whole process, so tests that set a size without a run still have one.
namespace Screen {
int width();
int height();
/// Set by the render system each frame; tests set it directly.
void setSize(int width, int height);
/// Pixels per device-independent pixel as the platform reports it (a browser's
/// devicePixelRatio: 3 on many phones), which sizes controls for fingers; 0 where the platform
/// does not say (a desktop window, whose layout goes by its pixels alone).
float pixelRatio();
void setPixelRatio(float ratio);
/// True where the player asked the platform for less motion on screen (a browser's
/// prefers-reduced-motion: reduce); false where the platform does not say.
bool prefersReducedMotion();
void setPrefersReducedMotion(bool reduce);
/// A phone held sideways: a platform that reports its independent pixels and has fewer than
/// kPhoneHeightPoints of them from the frame's top to its bottom (a tablet has more).
inline constexpr float kPhoneHeightPoints = 600.f;
bool phoneSized();

/// The frame the game lays itself out for is 4:3 to 21:9 wide; a window outside that (a
/// phone held upright, a 32:9 monitor) shows the frame centred in it, with bars across or
/// down the rest. This is the frame for a window of that many pixels.
struct Size {
    int width;
    int height;
    constexpr bool operator==(const Size&) const = default;
};
Size frameForWindow(int windowWidth, int windowHeight);

/// What decides where a pointer lands in the world and on the controls: the frame's pixels and
/// the pixel ratio (the camera frames a phone by its independent pixels). A run plays again as it
/// was played only on the same one, so a recording carries it.
struct Shape {
    int width = 1280;
    int height = 720;
    float pixelRatio = 0.f;
    constexpr bool operator==(const Shape&) const = default;
};
Shape shape();

/// Sleep timeouts: never dim while the game runs, or leave it to the device's own setting.
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
/// Seconds the screen may stay idle before the platform dims it, NeverSleep or SystemSetting
/// (the start value). SDL itself keeps the screen awake while its window is open.
int sleepTimeout();
void setSleepTimeout(int seconds);

/// One run's screen, as the functions above see it.
struct State {
    int width = 1280;
    int height = 720;
    int sleepTimeout = SystemSetting;
    float pixelRatio = 0.f;  // unknown, as on the desktop
    bool prefersReducedMotion = false;
};
}  // namespace Screen

}  // namespace qv
