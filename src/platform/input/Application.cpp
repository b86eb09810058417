/*
 * Answers which platform the program runs on and whether it has a touch screen. Each answer comes
 * from an override when one is set, otherwise from the build target or from SDL.
 */
#include "platform/input/Application.h"

#include <SDL.h>

#include <optional>

namespace qv::Application {

namespace {
std::optional<RuntimePlatform> override_;
std::optional<bool> touchScreenOverride_;

constexpr RuntimePlatform builtFor() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(QUIVVLE_IOS)
    return RuntimePlatform::IPhonePlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#else
    return RuntimePlatform::Desktop;
#endif
}
}  // namespace

RuntimePlatform platform() { return override_.value_or(builtFor()); }
void setPlatformOverride(RuntimePlatform p) { override_ = p; }
void clearPlatformOverride() { override_.reset(); }

// The platform override counts here as well: pretending to be Android on a desktop reports a touch
// screen, unless the touch override says otherwise.
bool hasTouchScreen() {
    if (touchScreenOverride_) return *touchScreenOverride_;
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer || SDL_GetNumTouchDevices() > 0;
}
void setTouchScreenOverride(bool present) { touchScreenOverride_ = present; }
void clearTouchScreenOverride() { touchScreenOverride_.reset(); }

}  // namespace qv::Application
