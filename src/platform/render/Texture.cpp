/*
 * Keeps an image's pixels in memory and mirrors them to one render device at a time. Changing the
 * pixels only marks them dirty; deviceId() does the upload when a draw asks for the id. The stored
 * serial ties the id to the device that issued it, so a different device or a renewed serial leads
 * to a fresh upload.
 */
#include "platform/render/Texture.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

namespace qv {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba) : name_(std::move(name)) {
    if (!setPixels(width, height, std::move(rgba))) width_ = height_ = 0;
}

// The device id, serial and dirty flag are not copied. The copy makes its own upload on first use,
// so two textures never destroy the same id.
Texture::Texture(const Texture& other)
    : name_(other.name_), width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Texture::~Texture() { releaseDevice(); }

void Texture::releaseDevice() {
    if (id_ != 0)
        if (RenderDevice* d = RenderDevice::find(deviceSerial_)) d->destroyTexture(id_);
    id_ = 0;
    deviceSerial_ = 0;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::error("[render] cannot load texture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::error("[render] cannot convert texture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // Packed without gaps between rows, the layout swapPixels() checks for.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto t = std::make_shared<Texture>(std::filesystem::path(path).stem().string(), rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return t;
}

// The colour is read from the high byte down as red, green, blue, alpha: 0xFF8000FF gives the
// bytes FF, 80, 00, FF. A negative side makes an empty buffer, which the constructor then refuses,
// leaving a 0 × 0 texture.
std::shared_ptr<Texture> Texture::solid(std::string name, int width, int height, std::uint32_t rgba) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<std::uint8_t>(rgba >> 24);
        px[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        px[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        px[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return std::make_shared<Texture>(std::move(name), width, height, std::move(px));
}

// rgba is this function's own copy, so the old pixels swapped into it are freed on return.
bool Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) { return swapPixels(width, height, rgba); }

bool Texture::swapPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::error("[render] texture " + name_ + ": pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    // A device texture has a fixed size, so a new size gives up the id; at the same size the id
    // stays and deviceId() updates it in place.
    if (width != width_ || height != height_) releaseDevice();
    width_ = width;
    height_ = height;
    pixels_.swap(rgba);
    dirty_ = true;
    return true;
}

bool Texture::savePng(const std::string& path) const { return writePng(path, width_, height_, pixels_.data()); }

// Tries the cheapest answer first: 0 for an empty texture, then the existing id with an update if
// dirty, then 0 for a refusal already known, and only then a new upload.
std::uint32_t Texture::deviceId(RenderDevice& device) {
    if (width_ == 0 || height_ == 0) return 0;
    if (id_ != 0 && deviceSerial_ == device.serial()) {
        if (dirty_) device.updateTexture(id_, pixels_.data());
        dirty_ = false;
        return id_;
    }
    // A refusal is logged by the device once; asking every frame would only repeat it.
    if (refusedBy_ == device.serial() && !dirty_) return 0;
    // Frees the copy on the previous device, so drawing by turns on two devices uploads at every
    // switch.
    releaseDevice();
    id_ = device.createTexture(width_, height_, pixels_.data(), name_);
    deviceSerial_ = id_ ? device.serial() : 0;
    refusedBy_ = id_ ? 0 : device.serial();
    dirty_ = false;
    return id_;
}

}  // namespace qv
