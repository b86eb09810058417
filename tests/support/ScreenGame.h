#pragma once

#include "support/HeadlessGame.h"

/// A HeadlessGame on a screen of `width` x `height` pixels at `pixelRatio` pixels a point (0: a
/// desktop's, which has none of its own). The screen keeps its ratio for the whole process, so
/// the game puts it back to none when it ends.
struct ScreenGame : HeadlessGame {
    ScreenGame(RuntimeOptions options, int width, int height, float pixelRatio);
    ~ScreenGame();
};
