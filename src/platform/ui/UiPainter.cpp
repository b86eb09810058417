/*
 * Batches interface geometry into triangles and generates the corner textures it is drawn with.
 * quad() and nineSlice() append vertices and indices, and flush() sends them to the device
 * whenever the texture changes or the painter ends. The buffers are static and outlive each
 * painter, so they keep their capacity between frames. ShapeTextures builds each rounded or soft
 * square on first request and then returns the same one.
 */
#include "platform/ui/UiPainter.h"

#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {
namespace {

struct PainterStorage {
    std::vector<DeviceVertex> vertices;
    std::vector<int> indices;
};

PainterStorage& storage() {
    static PainterStorage kept;
    return kept;
}

}  // namespace

// The buffers are shared by all painters, and clearing them here would drop another painter's
// unflushed quads, so one painter must be finished before the next is made.
UiPainter::UiPainter(RenderDevice& device, ShapeTextures& shapes, float canvasScale)
    : device_(device), shapes_(shapes), canvasScale_(canvasScale), vertices_(storage().vertices),
      indices_(storage().indices) {
    vertices_.clear();
    indices_.clear();
}

TextureId UiPainter::textureId(Texture* texture) { return texture ? texture->deviceId(device_) : 0; }

void UiPainter::vertex(const Transform& t, float x, float y, Color c, float u, float v) {
    Vec3 p = t.transformPoint({x, y, 0.f});
    // Screen y grows upwards and device y downwards: on a device 720 high, y = 700 becomes 20.
    vertices_.push_back({p.x, static_cast<float>(device_.height()) - p.y, c, u, v});
}

void UiPainter::quad(TextureId texture, const Transform& t, Rect local, UvRect uv, Color bottom, Color top) {
    // Must come before batchTexture_ changes, because flush() draws the pending triangles with the
    // texture stored there.
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
    int base = static_cast<int>(vertices_.size());
    // Corners go bottom-left, top-left, top-right, bottom-right. The bottom ones take v1 because v
    // grows downwards. The two triangles share the diagonal from corner 0 to corner 2.
    vertex(t, local.x, local.y, bottom, uv.u0, uv.v1);
    vertex(t, local.x, local.y + local.height, top, uv.u0, uv.v0);
    vertex(t, local.x + local.width, local.y + local.height, top, uv.u1, uv.v0);
    vertex(t, local.x + local.width, local.y, bottom, uv.u1, uv.v1);
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void UiPainter::nineSlice(TextureId texture, const Transform& t, Rect local, float cornerX, float cornerY,
                          float uvCorner, Color bottom, Color top) {
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
    // Corners may take at most half of each side, or the slices would overlap. With a width of 10
    // and cornerX of 8, both corners become 5 wide and the middle column has no width.
    cornerX = std::min(cornerX, local.width * 0.5f);
    cornerY = std::min(cornerY, local.height * 0.5f);
    const float xs[4] = {local.x, local.x + cornerX, local.x + local.width - cornerX, local.x + local.width};
    const float ys[4] = {local.y, local.y + cornerY, local.y + local.height - cornerY, local.y + local.height};
    const float us[4] = {0.f, uvCorner, 1.f - uvCorner, 1.f};
    const float vs[4] = {1.f, 1.f - uvCorner, uvCorner, 0.f};  // bottom row of the texture first
    int base = static_cast<int>(vertices_.size());
    for (int row = 0; row < 4; ++row) {
        // The colour is blended by real height rather than by row number, so the gradient runs
        // evenly across slices of unequal height. A zero height would divide by zero and takes the
        // bottom colour instead.
        float f = local.height > 0.f ? (ys[row] - local.y) / local.height : 0.f;
        Color c = mathf::lerp(bottom, top, f);
        for (int col = 0; col < 4; ++col) vertex(t, xs[col], ys[row], c, us[col], vs[row]);
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The grid has 4 vertices per row, so a + 4 lies directly above a. For row 1, column
            // 2, a is base + 6 and the cell's corners are 6, 10, 11 and 7 past base.
            int a = base + row * 4 + col;
            for (int i : {a, a + 4, a + 5, a, a + 5, a + 1}) indices_.push_back(i);
        }
}

void UiPainter::flush() {
    if (!indices_.empty()) device_.drawTriangles(batchTexture_, vertices_, indices_, BlendMode::Alpha);
    vertices_.clear();
    indices_.clear();
}

ShapeTextures::ShapeTextures() = default;
ShapeTextures::~ShapeTextures() = default;

Texture* ShapeTextures::rounded(int radiusPixels) {
    // The lower bound keeps make() from dividing by zero, and the upper one limits the texture to
    // 514 pixels a side.
    radiusPixels = std::clamp(radiusPixels, 1, 256);
    for (auto& [r, tex] : rounded_)
        if (r == radiusPixels) return tex.get();
    return make(radiusPixels, false);
}

Texture* ShapeTextures::soft(int radiusPixels) {
    radiusPixels = std::clamp(radiusPixels, 1, 256);
    for (auto& [r, tex] : soft_)
        if (r == radiusPixels) return tex.get();
    return make(radiusPixels, true);
}

Texture* ShapeTextures::make(int r, bool soft) {
    // Two corners of r pixels plus a 2-pixel middle, which is the part that stretches.
    const int size = 2 * r + 2;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel centre to the inner rectangle whose rounding is r.
            float px = x + 0.5f, py = y + 0.5f;
            // Between r and size - r the clamp changes nothing, so that axis adds no distance and
            // the edges stay straight. For r = 4 the size is 10, and pixel (0, 5) has its centre
            // at 0.5, clamped to 4, giving d = 3.5.
            float cx = mathf::clamp(px, static_cast<float>(r), static_cast<float>(size - r));
            float cy = mathf::clamp(py, static_cast<float>(r), static_cast<float>(size - r));
            float d = std::hypot(px - cx, py - cy);
            // The rounded shape fades over one pixel around the radius, the soft one over the
            // whole radius. With r = 4 and d = 3.5 that is 1 against 0.125.
            float coverage = soft ? mathf::clamp01((r - d) / r) : mathf::clamp01(r - d + 0.5f);
            // Smoothstep removes the visible kinks at both ends of the fade; 0.125 becomes about
            // 0.043, an alpha of 11.
            if (soft) coverage = coverage * coverage * (3.f - 2.f * coverage);
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(coverage * 255.f + 0.5f);
        }
    auto tex = std::make_shared<Texture>((soft ? "ui-soft-" : "ui-rounded-") + std::to_string(r), size, size,
                                         std::move(rgba));
    (soft ? soft_ : rounded_).push_back({r, tex});
    // The list keeps ownership, so the plain pointer stays valid while this ShapeTextures holds
    // the entry.
    return tex.get();
}

}  // namespace qv
