#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

/// A texture living on one device; 0 is "no texture" (vertex colour only).
using TextureId = std::uint32_t;

/// One vertex handed to a device: position in device pixels with the origin at the TOP-LEFT
/// of the frame and y growing downwards (the way SDL and images count rows), a straight
/// (not premultiplied) colour, and a texture coordinate with v = 0 at the top row of the
/// texture. Texture coordinates must lie in [0, 1]; devices clamp them (SDL draws nothing
/// at all when one is outside), so callers that need repetition split their geometry.
struct DeviceVertex {
    float x = 0.f;
    float y = 0.f;
    Color color;
    float u = 0.f;
    float v = 0.f;
};

enum class BlendMode { Alpha, Additive };

/// A clip rectangle in device pixels, top-left origin.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// Counters for the frame in progress (reset by clear()); tests and benchmarks read them.
struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;
    int failedDraws = 0;  // calls the backend refused
    int texturesCreated = 0;
    int texturesLive = 0;
};

/// The drawing backend: textured, vertex-coloured triangle lists in pixels. Backends: an SDL
/// window (SdlWindowDevice.h), an offscreen software surface (SoftwareDevice.h) and a null
/// device that only counts (NullDevice.h). The frame is: clear, draws, optional readPixels,
/// present. Every device has a serial so textures can tell which device their id belongs to.
class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// The live device with that serial, or null once it is gone.
    static RenderDevice* find(std::uint32_t serial);
    std::uint32_t serial() const { return serial_; }

    /// Uploads width × height RGBA8 pixels (rows top to bottom); 0 when the backend refuses.
    virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba,
                                    const std::string& debugName) = 0;
    /// Replaces the pixels of a texture of the same size.
    virtual void updateTexture(TextureId id, const std::uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureId id) = 0;

    /// Frame size in pixels (the window's drawable size on high-DPI screens).
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Resizes offscreen targets; a window device follows its window and ignores this.
    virtual void setViewportSize(int width, int height) = 0;

    /// Starts a frame: fills it with the colour and resets the counters.
    virtual void clear(Color color) = 0;
    /// Draws indexed triangles (three indices each); texture 0 draws vertex colour only.
    virtual void drawTriangles(TextureId texture, std::span<const DeviceVertex> vertices,
                               std::span<const int> indices, BlendMode blend = BlendMode::Alpha) = 0;
    /// Limits later draws to the rectangle; nullopt draws to the whole frame again.
    virtual void setClipRect(std::optional<PixelRect> rect) = 0;
    /// The frame drawn so far as RGBA8, rows top to bottom; call before present().
    virtual std::vector<std::uint8_t> readPixels() = 0;
    /// Shows the frame (window) or finishes it (offscreen).
    virtual void present() = 0;

    const DrawStats& stats() const { return stats_; }

protected:
    /// Takes a new serial: every texture id handed out so far reads as another device's, so
    /// textures upload themselves again (for backends that lose their textures).
    void renewSerial();
    DrawStats stats_;

private:
    std::uint32_t serial_;
};

/// Clamps texture coordinates into [0, 1] (NaN becomes 0), the range every backend accepts.
void clampTextureCoordinates(std::span<DeviceVertex> vertices);

}  // namespace qv
