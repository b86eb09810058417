#include "platform/render/SdlRendererDevice.h"

#include "platform/render/PolygonClip.h"
#include "platform/scene/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// Rounds to the nearest step, so 0.5 becomes 128.
std::uint8_t channel(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }
}  // namespace

SdlRendererDevice::~SdlRendererDevice() { releaseTextures(); }

void SdlRendererDevice::releaseTextures() {
    // Whoever destroys the SDL renderer has to call this first, because SDL destroys a renderer's
    // textures along with it and these pointers would dangle.
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
    textures_.clear();
    stats_.texturesLive = 0;
}

TextureId SdlRendererDevice::createTexture(int width, int height, const std::uint8_t* rgba, const std::string& debugName) {
    if (!renderer_ || width <= 0 || height <= 0 || !rgba) return 0;
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is how the
    // callers' pixels are laid out.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::error("[render] cannot create texture " + debugName + ": " + SDL_GetError());
        return 0;
    }
    // Rows are taken as tightly packed: the pitch is width * 4 bytes with no padding.
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Ids count up instead of filling gaps, so an id kept after destroyTexture() does not come to
    // mean a newer texture.
    TextureId id = next_++;
    textures_[id] = Entry{t, width, height};
    ++stats_.texturesCreated;
    stats_.texturesLive = static_cast<int>(textures_.size());
    return id;
}

void SdlRendererDevice::updateTexture(TextureId id, const std::uint8_t* rgba) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !rgba) return;
    SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.width * 4);
}

void SdlRendererDevice::destroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    stats_.texturesLive = static_cast<int>(textures_.size());
}

void SdlRendererDevice::clear(Color color) {
    // texturesCreated is a running total that survives the reset, and texturesLive is counted
    // afresh from the table; the other counters start again at 0.
    int created = stats_.texturesCreated;
    stats_ = DrawStats{};
    stats_.texturesCreated = created;
    stats_.texturesLive = static_cast<int>(textures_.size());
    if (!renderer_) return;
    // Lifts a rectangle left over from the previous frame, which would otherwise cut this frame's
    // draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_RenderClear(renderer_);
}

// SDL's software rasteriser works in fixed point with 32-bit products: a triangle a few
// thousand pixels across (a background quad, a long ground strip seen up close) overflows and
// is drawn as noise. Nothing outside the frame is visible anyway, so cut it off first.
bool SdlRendererDevice::clipToFrame(std::span<const DeviceVertex> vertices, std::span<const int> indices) {
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    auto inside = [w, h](const DeviceVertex& v) { return v.x >= 0.f && v.x <= w && v.y >= 0.f && v.y <= h; };
    const std::size_t n = vertices.size();
    bool any = false;
    // Looks before copying: a draw wholly inside the frame costs this one scan and leaves the
    // buffers alone. Bad indices are passed over here and handled later.
    for (int i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < n && !inside(vertices[i])) any = true;
    if (!any) return false;

    // The original vertices stay at the front, so untouched triangles keep their indices and new
    // corners are appended behind them.
    clipped_.assign(vertices.begin(), vertices.end());
    clippedIndices_.clear();
    std::vector<DeviceVertex> poly, below, above;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        // Drops just this triangle when an index is out of range.
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= n) continue;
        if (inside(vertices[a]) && inside(vertices[b]) && inside(vertices[c])) {
            clippedIndices_.insert(clippedIndices_.end(), {a, b, c});
            continue;
        }
        poly = {vertices[a], vertices[b], vertices[c]};
        // Four cuts in turn: the part above 0 is kept for x and y, the part below w and h for the
        // far sides. The three vectors trade roles, so that no cut writes into the polygon it is
        // reading; the discarded half lands in whichever one is free.
        cutPolygon(poly, &DeviceVertex::x, 0.f, below, above);
        cutPolygon(above, &DeviceVertex::x, w, poly, below);
        cutPolygon(poly, &DeviceVertex::y, 0.f, below, above);
        cutPolygon(above, &DeviceVertex::y, h, poly, below);
        // Fewer than three corners means the triangle lay outside the frame.
        if (poly.size() < 3) continue;
        const int first = static_cast<int>(clipped_.size());
        clipped_.insert(clipped_.end(), poly.begin(), poly.end());
        // Cutting a triangle by straight lines leaves a convex polygon, so a fan from its first
        // corner covers it: five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
            clippedIndices_.insert(clippedIndices_.end(), {first, first + i, first + i + 1});
    }
    return true;
}

namespace {
// Twice a triangle's area in square pixels.
float doubledArea(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}
}  // namespace

// Even inside the frame, the software rasteriser multiplies a triangle's area by the texture's
// side in 32 bits: a full-frame background at 1920 x 1080, or a 1024-pixel picture across a
// 1280 x 720 frame, wraps and draws one half of the quad as noise. Cutting the triangles into
// pieces small enough is exact, since every attribute is mapped affinely; but the pieces must
// meet edge to edge. Halving each triangle's edges on its own (as this once did) put a
// neighbour's midpoint a rounding off its edge, or split one triangle deeper than the one
// beside it, and the rasteriser left a dotted crack of background colour along those edges.
// So every triangle of the draw is cut by one grid in screen pixels: a shared edge is cut at
// the same points from both sides (see cutPolygon).
bool SdlRendererDevice::splitLarge(std::span<const DeviceVertex> vertices, std::span<const int> indices,
                                   int textureSide) {
    // Measured: a 512-pixel picture across half of 1280 x 720 still draws, across half of
    // 1920 x 1080 it wraps, as does a 1024-pixel one across half of 1280 x 720.
    const float limit = static_cast<float>(1u << 29) / static_cast<float>(std::max(textureSide, 256));
    const std::size_t n = vertices.size();
    auto valid = [n](int i) { return i >= 0 && static_cast<std::size_t>(i) < n; };
    bool any = false;
    for (std::size_t k = 0; k + 2 < indices.size() && !any; k += 3)
        if (valid(indices[k]) && valid(indices[k + 1]) && valid(indices[k + 2]) &&
            doubledArea(vertices[indices[k]], vertices[indices[k + 1]], vertices[indices[k + 2]]) > limit)
            any = true;
    if (!any) return false;

    // A triangle inside one cell has at most half its area: the cell's side squared fits.
    float cell = 4096.f;
    while (cell * cell > limit) cell *= 0.5f;
    split_.clear();
    splitIndices_.clear();
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (!valid(a) || !valid(b) || !valid(c)) continue;
        cutRest_.assign({vertices[a], vertices[b], vertices[c]});
        const float right = std::max({vertices[a].x, vertices[b].x, vertices[c].x});
        for (float x = (std::floor(std::min({vertices[a].x, vertices[b].x, vertices[c].x}) / cell) + 1.f) * cell;
             x < right; x += cell) {
            cutPolygon(cutRest_, &DeviceVertex::x, x, cutPiece_, cutAbove_);
            addGridRows(cutPiece_, cell);
            cutRest_.swap(cutAbove_);
        }
        addGridRows(cutRest_, cell);
    }
    return true;
}

void SdlRendererDevice::addGridRows(const std::vector<DeviceVertex>& poly, float cell) {
    if (poly.size() < 3) return;
    float bottom = poly[0].y, top = poly[0].y;
    for (const DeviceVertex& v : poly) bottom = std::min(bottom, v.y), top = std::max(top, v.y);
    rowRest_.assign(poly.begin(), poly.end());
    auto emit = [this](const std::vector<DeviceVertex>& piece) {
        if (piece.size() < 3) return;
        const int first = static_cast<int>(split_.size());
        split_.insert(split_.end(), piece.begin(), piece.end());
        for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i)
            splitIndices_.insert(splitIndices_.end(), {first, first + i, first + i + 1});
    };
    for (float y = (std::floor(bottom / cell) + 1.f) * cell; y < top; y += cell) {
        cutPolygon(rowRest_, &DeviceVertex::y, y, rowPiece_, rowAbove_);
        emit(rowPiece_);
        rowRest_.swap(rowAbove_);
    }
    emit(rowRest_);
}

void SdlRendererDevice::drawTriangles(TextureId texture, std::span<const DeviceVertex> vertices,
                                      std::span<const int> indices, BlendMode blend) {
    if (!renderer_ || vertices.empty() || indices.size() < 3) return;
    // Clipping goes first so that splitting works only on the visible part. splitLarge() may then
    // read from clipped_, which is why it writes to buffers of its own.
    if (clipToFrame(vertices, indices)) {
        vertices = clipped_;
        indices = clippedIndices_;
        // A draw wholly off the frame still counts as a call, with no triangles and no failure.
        if (indices.empty()) {
            ++stats_.drawCalls;
            return;
        }
    }
    SDL_Texture* t = nullptr;
    int textureSide = 0;
    if (texture != 0) {
        // An unknown id leaves t null, and the triangles are drawn in vertex colour alone.
        auto it = textures_.find(texture);
        if (it != textures_.end()) {
            t = it->second.texture;
            textureSide = std::max(it->second.width, it->second.height);
        }
    }
    if (splitLarge(vertices, indices, textureSide)) {
        vertices = split_;
        indices = splitIndices_;
    }
    const std::size_t n = vertices.size();
    xy_.resize(n * 2);
    uv_.resize(n * 2);
    colors_.resize(n);
    auto* colorBytes = reinterpret_cast<SDL_Color*>(colors_.data());
    for (std::size_t i = 0; i < n; ++i) {
        const DeviceVertex& v = vertices[i];
        xy_[i * 2] = v.x;
        xy_[i * 2 + 1] = v.y;
        // SDL refuses the whole call for one coordinate outside [0, 1].
        uv_[i * 2] = std::isfinite(v.u) ? std::clamp(v.u, 0.f, 1.f) : 0.f;
        uv_[i * 2 + 1] = std::isfinite(v.v) ? std::clamp(v.v, 0.f, 1.f) : 0.f;
        colorBytes[i] = SDL_Color{channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)};
    }
    // Leaves out an incomplete last triangle: 7 indices become 6.
    const int indexCount = static_cast<int>(indices.size() / 3 * 3);
    // One bad index refuses the whole call before SDL sees it, counted as failed but not as a draw
    // call. Lists rebuilt by clipping or splitting have already lost such triangles.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= n) {
            ++stats_.failedDraws;
            return;
        }
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // Both keep their last setting, so it is set on every draw.
    if (t) SDL_SetTextureBlendMode(t, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    int rc = SDL_RenderGeometryRaw(renderer_, t, xy_.data(), 2 * sizeof(float), colorBytes, sizeof(SDL_Color),
                                   t ? uv_.data() : nullptr, 2 * sizeof(float), static_cast<int>(n),
                                   indices.data(), indexCount, sizeof(int));
    ++stats_.drawCalls;
    // Counts what SDL was given, which after clipping and splitting can differ from the caller's
    // number of triangles.
    if (rc != 0) ++stats_.failedDraws;
    else stats_.triangles += indexCount / 3;
}

void SdlRendererDevice::setClipRect(std::optional<PixelRect> rect) {
    if (!renderer_) return;
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Negative sizes become 0 here; lifting the clip takes nullopt, not an empty rectangle.
    SDL_Rect r{rect->x, rect->y, std::max(0, rect->width), std::max(0, rect->height)};
    SDL_RenderSetClipRect(renderer_, &r);
}

std::vector<std::uint8_t> SdlRendererDevice::readPixels() {
    std::vector<std::uint8_t> out;
    if (!renderer_) return out;
    int w = width(), h = height();
    out.resize(static_cast<std::size_t>(w) * h * 4);
    // On failure the buffer is emptied, so callers such as RenderSystem::render() can tell a
    // failed read from a black frame.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0) {
        Log::error(std::string("[render] cannot read the frame: ") + SDL_GetError());
        out.clear();
    }
    return out;
}

}  // namespace qv
