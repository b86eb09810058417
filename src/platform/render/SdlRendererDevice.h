#pragma once

#include "platform/render/RenderDevice.h"

#include <array>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace qv {

/// The part shared by the window and software backends: drawing through an SDL_Renderer
/// with SDL_RenderGeometry. Subclasses own the renderer and say how big the frame is.
class SdlRendererDevice : public RenderDevice {
public:
    ~SdlRendererDevice() override;

    TextureId createTexture(int width, int height, const std::uint8_t* rgba,
                            const std::string& debugName) override;
    void updateTexture(TextureId id, const std::uint8_t* rgba) override;
    void destroyTexture(TextureId id) override;
    void clear(Color color) override;
    void drawTriangles(TextureId texture, std::span<const DeviceVertex> vertices,
                       std::span<const int> indices, BlendMode blend) override;
    void setClipRect(std::optional<PixelRect> rect) override;
    std::vector<std::uint8_t> readPixels() override;

protected:
    SdlRendererDevice() = default;
    /// Takes the renderer; its textures are freed before the subclass destroys it.
    void attachRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    SDL_Renderer* renderer() const { return renderer_; }
    void releaseTextures();
    /// Cuts triangles that reach outside the frame down to it (into clipped_/clippedIndices_);
    /// false when every triangle already lies inside and the input can be drawn as it is.
    bool clipToFrame(std::span<const DeviceVertex> vertices, std::span<const int> indices);
    /// Splits triangles too large for SDL's software rasteriser with a texture of this side
    /// (into split_/splitIndices_); false when none is and the input can be drawn as it is.
    bool splitLarge(std::span<const DeviceVertex> vertices, std::span<const int> indices, int textureSide);
    /// Adds the pieces of poly (cut along x already) between the rows of a grid of that cell
    /// to split_ as triangles.
    void addGridRows(const std::vector<DeviceVertex>& poly, float cell);

private:
    struct Entry {
        SDL_Texture* texture;
        int width;
        int height;
    };
    SDL_Renderer* renderer_ = nullptr;
    TextureId next_ = 1;
    std::unordered_map<TextureId, Entry> textures_;
    std::vector<float> xy_;
    std::vector<std::uint32_t> colors_;
    std::vector<float> uv_;
    std::vector<DeviceVertex> clipped_;
    std::vector<int> clippedIndices_;
    std::vector<DeviceVertex> split_;
    std::vector<int> splitIndices_;
    // The grid cut's pieces, kept from draw to draw.
    std::vector<DeviceVertex> cutRest_, cutPiece_, cutAbove_, rowRest_, rowPiece_, rowAbove_;
};

}  // namespace qv
