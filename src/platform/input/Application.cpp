/*
 * Tells the game what platform and touch screen it has, and queues made-up window events. An
 * override, while set, goes before the detected value. The queued events go through SDL's own
 * event queue, so they are read in order with the real ones.
 */
#include "platform/input/Application.h"

#include "platform/scene/Log.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace qv::Application {

namespace {
std::optional<RuntimePlatform> override_;
std::optional<bool> touchScreenOverride_;

// An Apple build without QUIVVLE_IOS counts as Desktop.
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

// The touch override wins, then the platform, which can itself be overridden: a desktop build set
// to Android reports a touch screen without asking SDL.
bool hasTouchScreen() {
    if (touchScreenOverride_) return *touchScreenOverride_;
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer || SDL_GetNumTouchDevices() > 0;
}
void setTouchScreenOverride(bool present) { touchScreenOverride_ = present; }
void clearTouchScreenOverride() { touchScreenOverride_.reset(); }

void pressBackKey() {
    // Down is queued before up, so the reader sees one whole key press.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(SDLK_AC_BACK);
        if (SDL_PushEvent(&e) < 0) Log::error(std::string("[input] cannot queue the back key: ") + SDL_GetError());
    }
}

void hideWindow() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_HIDDEN;
    if (SDL_PushEvent(&e) < 0) Log::error(std::string("[input] cannot queue the hidden window: ") + SDL_GetError());
}

}  // namespace qv::Application
