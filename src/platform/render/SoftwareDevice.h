#pragma once

#include "platform/render/SdlRendererDevice.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace qv {

/// Renders with SDL's software renderer into an offscreen surface: needs no display and
/// gives the same pixels on every run, for screenshots and pixel tests.
class SoftwareDevice final : public SdlRendererDevice {
public:
    ~SoftwareDevice() override;

    int width() const override;
    int height() const override;
    /// Makes a new surface of that size (the textures stay valid).
    void setViewportSize(int width, int height) override;
    void present() override {}

private:
    friend std::unique_ptr<SoftwareDevice> makeSoftwareDevice(int width, int height);
    SoftwareDevice() = default;
    bool open(int width, int height);
    SDL_Surface* surface_ = nullptr;
};

/// An offscreen device of width × height pixels, or null (logged) when SDL cannot make one.
std::unique_ptr<SoftwareDevice> makeSoftwareDevice(int width, int height);

/// Writes RGBA8 pixels (rows top to bottom) to a PNG, through a temporary file renamed over
/// the target so a half-written picture never replaces a good one. False (logged) on failure.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace qv
