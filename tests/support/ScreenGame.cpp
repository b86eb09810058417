/*
 * Sizes the backends for HeadlessGame, then sets the process-wide pixel ratio once the base is
 * built, so a failed set-up leaves the ratio untouched.
 */
#include "support/ScreenGame.h"

#include "platform/render/Screen.h"

#include <utility>

namespace {
BackendOptions sized(int width, int height) {
    BackendOptions o;
    o.width = width;
    o.height = height;
    return o;
}
}  // namespace

ScreenGame::ScreenGame(RuntimeOptions options, int width, int height, float pixelRatio)
    : HeadlessGame(std::move(options), sized(width, height)) {
    qv::Screen::setPixelRatio(pixelRatio);
}

ScreenGame::~ScreenGame() { qv::Screen::setPixelRatio(0.f); }
