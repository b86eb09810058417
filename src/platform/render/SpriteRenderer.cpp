/*
 * Draws a sprite as one quad, or as a grid of tiles cut at the far edges, in a single batch. The
 * setters store a value and call extentChanged(), because each value can alter the box reported by
 * keptExtent(). Drawing tests that same box against the view first, then builds corners in local
 * units, mirrors them, places them in the world and converts them to device coordinates. An atlas
 * name is turned into a sprite once, in awake().
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/GeometryBatch.h"
#include "platform/render/Texture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// Upper limit on tiles for one sprite: a 64 × 64 grid passes, 65 × 64 (4160) is drawn as one
// stretched quad.
constexpr int kMaxTiles = 4096;
}  // namespace

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> s) {
    sprite_ = AssetRef<Sprite>(std::move(s));
    extentChanged();
}

void SpriteRenderer::setFlipX(bool on) {
    flipX_ = on;
    extentChanged();
}

void SpriteRenderer::setFlipY(bool on) {
    flipY_ = on;
    extentChanged();
}

void SpriteRenderer::setDrawMode(DrawMode mode) {
    drawMode_ = mode;
    extentChanged();
}

void SpriteRenderer::setSize(Vec2 worldSize) {
    size_ = worldSize;
    extentChanged();
}

void SpriteRenderer::awake() {
    // A sprite that is already set wins over the atlas name.
    if (sprite_ || !atlas || spriteName.empty()) return;
    if (auto s = atlas->getSprite(spriteName)) setSprite(std::move(s));
    else Log::error("[render] " + gameObject().name() + ": atlas has no sprite " + spriteName);
}

Rect SpriteRenderer::localRect() const {
    if (!sprite_) return {};
    Vec2 s = drawMode_ == DrawMode::Tiled ? size_ : sprite_->worldSize();
    // The local origin is the pivot, so a 4 × 2 area with pivot (0.5, 0.5) starts at (-2, -1).
    return Rect{-sprite_->pivot.x * s.x, -sprite_->pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::localBox(Vec2& min, Vec2& max) const {
    const Rect area = localRect();
    if (flipX_ || flipY_) {
        // The farther edge on each axis, mirrored to both sides: an area from x = -1 to 3 gives a
        // box from -3 to 3, which also holds its flipped form from -3 to 1. Either flip widens
        // both axes.
        Vec2 reach{std::max(std::fabs(area.x), std::fabs(area.x + area.width)),
                   std::max(std::fabs(area.y), std::fabs(area.y + area.height))};
        min = -reach;
        max = reach;
        return;
    }
    min = Vec2{area.x, area.y};
    max = Vec2{area.x + area.width, area.y + area.height};
}

Renderer::Extent SpriteRenderer::keptExtent(Vec2& min, Vec2& max) const {
    if (!sprite_ || !sprite_->texture) return Extent::Nothing;
    localBox(min, max);
    return Extent::Box;
}

void SpriteRenderer::draw(RenderDevice& device, const ViewTransform& view) {
    if (!sprite_ || !sprite_->texture) return;
    const Sprite& sp = *sprite_.get();
    Texture& tex = *sp.texture;
    if (tex.width() == 0 || tex.height() == 0) return;

    Rect area = localRect();
    Vec2 boxMin, boxMax;
    localBox(boxMin, boxMax);
    // Tested before any vertex is built, with the box that keptExtent() reports, so both agree on
    // where the sprite can appear.
    if (offFrameKept(view, boxMin, boxMax)) return;
    Placement place = placement();
    Look l = look();
    // The tint multiplies channel by channel, alpha included: red 0.5 under a tint of 0.5 gives
    // 0.25. Without a material the colour is used alone.
    Color c = sharedMaterial() ? Color{color.r * l.tint.r, color.g * l.tint.g, color.b * l.tint.b, color.a * l.tint.a} : color;
    Vec2 tile = drawMode_ == DrawMode::Tiled ? sp.worldSize() : Vec2{area.width, area.height};
    // Keeps the divisions by tile size below away from zero; a zero or negative size in Tiled mode
    // draws nothing.
    if (tile.x <= 0.f || tile.y <= 0.f || area.width <= 0.f || area.height <= 0.f) return;

    // Texture coordinates of the sprite's rect (rows counted from the top of the texture).
    const float u0 = sp.rect.x / tex.width(), u1 = (sp.rect.x + sp.rect.width) / tex.width();
    const float vTop = sp.rect.y / tex.height(), vBottom = (sp.rect.y + sp.rect.height) / tex.height();

    // Rounds up so that a partial tile gets its own column: 2.5 gives 3. The small subtraction
    // stops float error from adding a sliver, so 3.00001 stays 3.
    int nx = static_cast<int>(std::ceil(area.width / tile.x - 1e-4f));
    int ny = static_cast<int>(std::ceil(area.height / tile.y - 1e-4f));
    if (static_cast<long long>(nx) * ny > kMaxTiles) {
        // Shared by all sprite renderers, so only the first one over the limit is logged.
        static bool logged = false;
        if (!logged) Log::error("[render] " + gameObject().name() + ": too many sprite tiles; drawn stretched");
        logged = true;
        nx = ny = 1;
        tile = Vec2{area.width, area.height};
    }

    // Reused from draw to draw (flush empties it), so a steady frame allocates nothing.
    static GeometryBatch batch;
    batch.clear();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // The last row and column are cut where the area ends, not squeezed. A tile ends
            // where the next begins, worked out the same way: x0 + tile.x can round apart from
            // (i + 1) * tile.x and leave a column of pixels between them.
            float x0 = i * tile.x, y0 = j * tile.y;
            float x1 = i + 1 == nx ? area.width : (i + 1) * tile.x;
            float y1 = j + 1 == ny ? area.height : (j + 1) * tile.y;
            // The share of the sprite this tile shows: with an area 2.5 wide and tiles 1 wide, the
            // last one runs from 2 to 2.5 and takes the left half of the picture.
            float fu = (x1 - x0) / tile.x, fv = (y1 - y0) / tile.y;
            // Bottom-left, top-left, top-right, bottom-right; the two triangles below rely on this
            // order to share the diagonal from the first corner to the third.
            float corners[4][4] = {{x0, y0, 0.f, 0.f}, {x0, y1, 0.f, fv}, {x1, y1, fu, fv}, {x1, y0, fu, 0.f}};
            int first = -1;
            for (auto& k : corners) {
                float lx = area.x + k[0], ly = area.y + k[1];
                // Only the position is negated, about the pivot; the texture coordinates stay with
                // their corner, which is what mirrors the picture.
                if (flipX_) lx = -lx;
                if (flipY_) ly = -ly;
                Vec2 d = view.toDevice(place.apply(Vec3{lx, ly, 0.f}));
                float u = u0 + (u1 - u0) * k[2];
                // Local y grows upwards while texture rows count downwards, so 0 maps to the
                // rect's bottom row edge and 1 to its top.
                float v = vBottom + (vTop - vBottom) * k[3];
                int idx = batch.addVertex(DeviceVertex{d.x, d.y, c, u, v});
                if (first < 0) first = idx;
            }
            batch.addIndices(first, first + 1, first + 2);
            batch.addIndices(first, first + 2, first + 3);
        }
    batch.flush(device, tex.deviceId(device), l.additive ? BlendMode::Additive : BlendMode::Alpha);
}

void SpriteRenderer::visitFields(FieldVisitor& v) {
    visitRendererFields(v);
    field(v, "sprite", sprite_);
    field(v, "atlas", atlas);
    field(v, "spriteName", spriteName);
    field(v, "color", color);
    field(v, "flipX", flipX_);
    field(v, "flipY", flipY_);
    // The names follow the order of the DrawMode enumerators.
    field(v, "drawMode", drawMode_, {"Simple", "Tiled"});
    field(v, "size", size_);
}

}  // namespace qv
