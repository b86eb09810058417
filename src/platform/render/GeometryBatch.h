#pragma once

#include "platform/render/RenderDevice.h"

#include <span>
#include <vector>

namespace qv {

/// A vertex on its way to the device: position in device pixels, and a texture coordinate
/// that may run past [0, 1] to repeat the texture, with v = 0 at the BOTTOM of the texture.
struct TiledVertex {
    float x = 0.f;
    float y = 0.f;
    Color color;
    float u = 0.f;
    float v = 0.f;
};

/// Collects triangles for one draw call. Repeating texture coordinates are turned into
/// geometry: a triangle that spans several copies of the texture is cut at every whole
/// coordinate and each piece reads its own copy, because the backends cannot wrap.
class GeometryBatch {
public:
    /// Triangles covering more copies than this are drawn once with clamped coordinates.
    static constexpr int kMaxCopiesPerTriangle = 4096;

    void clear();
    bool empty() const { return indices_.empty(); }
    /// Adds a vertex already in device form (v = 0 at the top); returns its index.
    int addVertex(const DeviceVertex& v);
    void addIndices(int a, int b, int c);
    /// Adds a triangle, splitting it where its texture coordinates cross whole numbers.
    void addTriangle(const TiledVertex& a, const TiledVertex& b, const TiledVertex& c);
    /// Draws what was collected (if anything) and clears.
    void flush(RenderDevice& device, TextureId texture, BlendMode blend);

    std::vector<DeviceVertex>& vertices() { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    void addPiece(std::span<const TiledVertex> polygon);
    std::vector<DeviceVertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::vector<TiledVertex>> pieces_;
    std::vector<std::vector<TiledVertex>> next_;
    std::vector<TiledVertex> below_, above_;
};

}  // namespace qv
