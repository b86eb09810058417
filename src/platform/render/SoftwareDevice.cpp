#include "platform/render/SoftwareDevice.h"

#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qv {

// The renderer draws into surface_, so it has to go before the surface does.
SoftwareDevice::~SoftwareDevice() {
    releaseTextures();
    if (renderer()) SDL_DestroyRenderer(renderer());
    if (surface_) SDL_FreeSurface(surface_);
}

// Sides below 1 are raised to 1, so a request for 0 × 0 makes a 1 × 1 surface.
bool SoftwareDevice::open(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) return false;
    attachRenderer(r);
    return true;
}

int SoftwareDevice::width() const { return surface_ ? surface_->w : 0; }
int SoftwareDevice::height() const { return surface_ ? surface_->h : 0; }

void SoftwareDevice::setViewportSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (surface_ && surface_->w == width && surface_->h == height) return;
    // The software renderer draws into one surface for life: a new size needs a new
    // renderer, and the textures of the old one go with it (they are re-uploaded lazily).
    releaseTextures();
    // Texture::deviceId compares serials, so the new one makes it upload again instead of using an
    // id whose SDL texture was just freed.
    renewSerial();
    if (renderer()) SDL_DestroyRenderer(renderer());
    // Clears the pointer to the destroyed renderer, so that the destructor cannot destroy it twice
    // if open() fails below.
    attachRenderer(nullptr);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (!open(width, height)) Log::error(std::string("[render] cannot resize the offscreen frame: ") + SDL_GetError());
}

std::unique_ptr<SoftwareDevice> makeSoftwareDevice(int width, int height) {
    std::unique_ptr<SoftwareDevice> device(new SoftwareDevice());
    if (!device->open(width, height)) {
        Log::error(std::string("[render] cannot make the offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    return device;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::error("[render] no pixels to write to " + path);
        return false;
    }
    // The picture is renamed over its path: a device, a pipe or a folder there would be replaced
    // (a run as root once turned /dev/null into a PNG).
    std::error_code ec;
    const std::filesystem::file_status there = std::filesystem::status(path, ec);
    if (std::filesystem::exists(there) && !std::filesystem::is_regular_file(there)) {
        Log::error("[render] cannot write " + path + ": not a plain file, and the picture would replace it");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error(std::string("[render] cannot wrap pixels for ") + path + ": " + SDL_GetError());
        return false;
    }
    std::string temp = path + ".tmp";
    bool ok = IMG_SavePNG(s, temp.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::error(std::string("[render] cannot write ") + path + ": " + (ok ? "rename failed" : IMG_GetError()));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace qv
