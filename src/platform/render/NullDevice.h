#pragma once

#include "platform/render/RenderDevice.h"

#include <unordered_map>

namespace qv {

/// Draws nothing and counts everything: the headless backend and the one tests inspect.
class NullDevice final : public RenderDevice {
public:
    NullDevice(int width = 1280, int height = 720) : width_(width), height_(height) {}

    TextureId createTexture(int width, int height, const std::uint8_t* rgba,
                            const std::string& debugName) override;
    void updateTexture(TextureId /*id*/, const std::uint8_t* /*rgba*/) override {}
    void destroyTexture(TextureId id) override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void setViewportSize(int width, int height) override;
    void clear(Color color) override;
    void drawTriangles(TextureId texture, std::span<const DeviceVertex> vertices,
                       std::span<const int> indices, BlendMode blend) override;
    void setClipRect(std::optional<PixelRect> rect) override { clip_ = rect; }
    /// A frame of the clear colour (nothing else is drawn).
    std::vector<std::uint8_t> readPixels() override;
    void present() override { ++presented_; }

    int presentedFrames() const { return presented_; }
    /// The texture of each draw call this frame, in call order.
    const std::vector<TextureId>& drawnTextures() const { return drawn_; }
    /// Debug name of a live texture, or empty.
    std::string textureName(TextureId id) const;

private:
    int width_;
    int height_;
    Color clearColor_ = Color::black();
    std::optional<PixelRect> clip_;
    int presented_ = 0;
    TextureId next_ = 1;
    std::unordered_map<TextureId, std::string> names_;
    std::vector<TextureId> drawn_;
};

}  // namespace qv
