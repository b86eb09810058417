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
}  // namespace Application

}  // namespace qv
