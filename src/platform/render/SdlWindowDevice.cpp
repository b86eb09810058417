/*
 * Opens an SDL window with a renderer, reports the frame drawn into it and shows finished frames.
 * The factory at the end creates the device and runs open(), which starts SDL video, then makes
 * the window, then the renderer, and stops at the first failure. Each step records what it
 * obtained, so the destructor can undo a partial opening as well as a complete one. Width and
 * height both come from frame(), which also keeps the renderer's logical size in step with the
 * window.
 */
#include "platform/render/SdlWindowDevice.h"

#include <SDL.h>

#include <string>

namespace qv {

namespace {

/// A driver SDL picked that shows nothing, without SDL_VIDEODRIVER asking for it.
bool drawsNowhereUnasked(const char* driver) {
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    // A list counts as asking: with "x11,dummy" in the variable, a dummy driver is accepted.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || std::string(asked).find(name) == std::string::npos;
}

}  // namespace

SdlWindowDevice::~SdlWindowDevice() {
    // Reverse order of creation: textures belong to the renderer, and the renderer draws into the
    // window.
    releaseTextures();
    if (renderer()) SDL_DestroyRenderer(renderer());
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowDevice::open(const WindowOptions& options, std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return false;
    }
    // Set before the remaining checks, so that a later failure still gives back the video
    // subsystem.
    videoStarted_ = true;
    if (drawsNowhereUnasked(SDL_GetCurrentVideoDriver())) {
        whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";
        return false;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        whyNot = SDL_GetError();
        return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, rflags);
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        whyNot = SDL_GetError();
        return false;
    }
    attachRenderer(r);
    return true;
}

Screen::Size SdlWindowDevice::frame() const {
    int w = 0, h = 0;
    if (!renderer() || SDL_GetRendererOutputSize(renderer(), &w, &h) != 0) return {0, 0};
    const Screen::Size frame = Screen::frameForWindow(w, h);
    // SDL draws the logical frame centred with bars around it, and hands pointer positions
    // over in its pixels. One side always matches the window's, so nothing is resampled.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer(), &lw, &lh);
    // Every width() or height() call ends up here, so the logical size is set only when it
    // differs.
    if (lw != frame.width || lh != frame.height) SDL_RenderSetLogicalSize(renderer(), frame.width, frame.height);
    return frame;
}

int SdlWindowDevice::width() const { return frame().width; }

int SdlWindowDevice::height() const { return frame().height; }

void SdlWindowDevice::present() {
    if (renderer()) SDL_RenderPresent(renderer());
}

std::unique_ptr<SdlWindowDevice> makeSdlWindowDevice(const WindowOptions& options, std::string& whyNot) {
    std::unique_ptr<SdlWindowDevice> device(new SdlWindowDevice());
    // On failure the unique_ptr destroys the half-opened device, which releases whatever open()
    // had made.
    if (!device->open(options, whyNot)) return nullptr;
    return device;
}

}  // namespace qv
