// What the page tells the game, called from its scripts (web/lifecycle.js).

#include <SDL.h>
#include <emscripten.h>

namespace {

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

}  // namespace

extern "C" {

/// The phone's back gesture (the browser's history going back): the back key of a phone build,
/// pressed and released.
EMSCRIPTEN_KEEPALIVE void quivvle_back() {
    pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
}

}  // extern "C"
