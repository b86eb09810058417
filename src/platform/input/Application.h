#pragma once

namespace qv {

/// The platform the game runs on; it picks touch or mouse input. WebGLPlayer: in a browser.
enum class RuntimePlatform { Desktop, Android, IPhonePlayer, WebGLPlayer };

namespace Application {
/// The build's platform (Desktop here) unless a test overrode it.
RuntimePlatform platform();
/// Tests: pretend to run on another platform.
void setPlatformOverride(RuntimePlatform p);
void clearPlatformOverride();
/// Fingers can reach the game: always on the phone platforms, elsewhere once the system knows
/// a touch screen (a browser on a phone or a touch laptop; a browser reports its screen with
/// the first touch, before that touch's own events arrive).
bool hasTouchScreen();
/// Tests: pretend the device has, or has not, a touch screen.
void setTouchScreenOverride(bool present);
void clearTouchScreenOverride();
/// Queues the phone's back key, pressed and released, with the window's events: how a browser's
/// back gesture reaches the game, read on the next frame like a real key.
void pressBackKey();
/// Queues the window going out of sight, read on the next frame like the real one: how a phone
/// turned upright mid-game (which shows a card asking to turn it back) pauses it.
void hideWindow();
}  // namespace Application

}  // namespace qv
