#pragma once

#include <memory>

class Runtime;

/// Hands the started game to the browser (with the page's own share sheet in place of the
/// desktop's), which calls back once per animation frame: each call
/// runs one engine frame. Returns at once (main then returns too; the page keeps the game).
/// When the game asks to quit, the loop stops, the runtime goes (saving the settings) and the
/// page is told through its Module.onGameEnded().
void runInBrowser(std::unique_ptr<Runtime> runtime);

/// Tells the game the page's pixel ratio now; each frame does it again before it runs.
void readPixelRatio();
