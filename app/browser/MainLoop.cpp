#include "MainLoop.h"

#include "BrowserShareService.h"
#include "BrowserVibrator.h"
#include "Runtime.h"
#include "platform/render/Screen.h"
#include "platform/scene/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The browser's callback takes no state of ours, and the runtime must outlive main().
Runtime* running = nullptr;

void frame() {
    // Read every frame: the page may move to another screen, or the player zoom it.
    readPixelRatio();
    const double started = emscripten_get_now();
    running->engine().frame();
    // The game's own work in this frame, in milliseconds, for a page (or a test driving it) that
    // listens: the gaps between animation frames also hold the browser's work and its waits.
    EM_ASM({ if (Module.onFrameWork) Module.onFrameWork($0); }, emscripten_get_now() - started);
    if (!running->engine().quitRequested()) return;
    emscripten_cancel_main_loop();
    delete running;
    running = nullptr;
    qv::Log::info("quivvle: quit");
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
}

}  // namespace

void readPixelRatio() { qv::Screen::setPixelRatio(static_cast<float>(emscripten_get_device_pixel_ratio())); }

void runInBrowser(std::unique_ptr<Runtime> runtime) {
    running = runtime.release();
    // The phone's share sheet in place of the desktop's; it holds nothing, so it may outlive the game.
    static BrowserShareService share;
    running->provide<qv::ShareService>(&share);
    static BrowserVibrator vibrator;
    if (BrowserVibrator::offered()) running->provide<qv::Vibrator>(&vibrator);
    // Calm mode starts on for a player whose system asks for less motion, until they choose.
    qv::Screen::setPrefersReducedMotion(EM_ASM_INT({
        return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    }) == 1);
    // 0 frames a second: the browser's own pace, one call per animation frame.
    emscripten_set_main_loop(frame, 0, false);
}
