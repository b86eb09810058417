#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderDevice.h"

#include <memory>
#include <vector>

namespace qv {

class Texture;
class Transform;
class ShapeTextures;

/// A texture-coordinate rectangle: u0, v0 the top-left, u1, v1 the bottom-right (v grows down).
struct UvRect {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
};

/// Collects the user interface's quads for one frame and hands them to the device, joining
/// consecutive quads that share a texture into one draw. Element geometry is given in the
/// element's own space and mapped through its Transform to screen pixels (bottom-left origin),
/// then flipped to the device's top-left rows.
class UiPainter {
public:
    UiPainter(RenderDevice& device, ShapeTextures& shapes, float canvasScale);
    ~UiPainter() { flush(); }
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    RenderDevice& device() { return device_; }
    ShapeTextures& shapes() { return shapes_; }
    /// Screen pixels per reference pixel of the canvas being drawn.
    float canvasScale() const { return canvasScale_; }
    void setCanvasScale(float s) { canvasScale_ = s; }

    /// A quad over local (the element's own space), coloured bottom to top.
    void quad(TextureId texture, const Transform& t, Rect local, UvRect uv, Color bottom, Color top);
    /// A quad whose corners stay cornerX × cornerY local units while its middle stretches;
    /// uvCorner is the corner's share of the texture on each side.
    void nineSlice(TextureId texture, const Transform& t, Rect local, float cornerX, float cornerY,
                   float uvCorner, Color bottom, Color top);
    /// The id of a texture on this painter's device (0 for none).
    TextureId textureId(Texture* texture);
    void flush();

private:
    void vertex(const Transform& t, float x, float y, Color c, float u, float v);

    RenderDevice& device_;
    ShapeTextures& shapes_;
    float canvasScale_;
    TextureId batchTexture_ = 0;
    // Storage kept from frame to frame (one painter draws at a time), so drawing allocates nothing.
    std::vector<DeviceVertex>& vertices_;
    std::vector<int>& indices_;
};

/// Generated shapes shared by every image: anti-aliased rounded rectangles and their soft
/// shadows, made once per pixel radius so corners are drawn 1:1 and stay crisp at any scale.
class ShapeTextures {
public:
    ShapeTextures();
    ~ShapeTextures();
    /// A (2r + 2)-pixel square whose quarters are the corners of radius r.
    Texture* rounded(int radiusPixels);
    /// The same with a soft edge fading over its whole radius, for shadows.
    Texture* soft(int radiusPixels);

private:
    Texture* make(int radiusPixels, bool soft);
    std::vector<std::pair<int, std::shared_ptr<Texture>>> rounded_;
    std::vector<std::pair<int, std::shared_ptr<Texture>>> soft_;
};

}  // namespace qv
