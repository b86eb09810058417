// What the page tells the game, called from its scripts (web/lifecycle.js).

#include "platform/input/Application.h"

#include <emscripten.h>

extern "C" {

/// The phone's back gesture (the browser's history going back): the back key of a phone build,
/// pressed and released.
EMSCRIPTEN_KEEPALIVE void quivvle_back() { qv::Application::pressBackKey(); }

/// The phone turned upright: the page covers the game with a card asking to turn it back, so
/// the game pauses as for a hidden page.
EMSCRIPTEN_KEEPALIVE void quivvle_upright() { qv::Application::hideWindow(); }

}  // extern "C"
