#include "platform/input/SdlInputSource.h"

#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"

#include <SDL.h>

namespace qv {

namespace {
KeyCode keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return KeyCode::None;
    }
}

int buttonOf(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Window points to frame pixels from the bottom-left (the frame has more pixels on high DPI).
// A renderer with a logical frame (a letterboxed window) has already turned the points into
// its pixels.
Vec2 framePoint(Uint32 windowId, int x, int y) {
    int ww = 0, wh = 0;
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr) {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(r, &lw, &lh);
        if (lw > 0 && lh > 0) return {static_cast<float>(x), static_cast<float>(lh - y)};
    }
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(Screen::width()) / ww : 1.f;
    float sy = wh > 0 ? static_cast<float>(Screen::height()) / wh : 1.f;
    return {x * sx, Screen::height() - y * sy};
}

Vec2 fingerPoint(float nx, float ny) { return {nx * Screen::width(), (1.f - ny) * Screen::height()}; }
}  // namespace

SdlInputSource::SdlInputSource() {
    // Under a window manager the click on a window behind another first gives it the focus,
    // and SDL drops that click by default: the player's first click back (on Resume, say)
    // would do nothing. A phone's first tap back always counts; so does it here.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        Log::error(std::string("[input] cannot start SDL events: ") + SDL_GetError());
}

void SdlInputSource::poll(int /*frame*/, InputState& into) {
    using K = RawInput::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        RawInput raw;
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            if (Engine* engine = Engine::current()) engine->requestQuit();
            continue;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            raw.kind = K::FocusLost;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            raw.kind = K::FocusGained;
            break;
        case SDL_WINDOWEVENT: {
            // A browser's page going out of sight (another tab, the phone's home screen) is a
            // hidden window, as the game sees it a minimised one.
            const Uint8 what = e.window.event;
            if (what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN)
                raw.kind = K::FocusLost;
            else if (what == SDL_WINDOWEVENT_FOCUS_GAINED || what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN)
                raw.kind = K::FocusGained;
            else
                continue;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers too; their imitation mouse would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || buttonOf(e.button.button) < 0) continue;
            raw.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp;
            raw.id = buttonOf(e.button.button);
            raw.position = framePoint(e.button.windowID, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
            raw.kind = K::PointerMove;
            raw.position = framePoint(e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            raw.kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
            raw.id = static_cast<int>(e.tfinger.fingerId);
            raw.position = fingerPoint(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) continue;
            raw.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            raw.key = keyOf(e.key.keysym.sym);
            if (raw.key == KeyCode::None) continue;
            break;
        default:
            continue;
        }
        // Progress is saved whenever the player leaves: a phone may end an app in the
        // background without another word.
        if (raw.kind == K::FocusLost) Settings::store().save();
        into.feed(raw);
    }
}

}  // namespace qv
