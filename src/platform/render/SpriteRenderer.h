#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"

#include <string>

namespace qv {

/// Draws a sprite at the object's transform, tinted by color (and the material's "_Color"
/// when a material is set). Tiled repeats the sprite at its natural size to fill `size`
/// (world units) — long ground pieces — splitting quads at the sprite's edges.
class SpriteRenderer final : public Renderer {
    QV_COMPONENT(SpriteRenderer)
public:
    enum class DrawMode { Simple, Tiled };

    /// Content may name a sprite of an atlas instead: filled from atlas + spriteName at awake
    /// when there is no sprite.
    AssetRef<SpriteAtlas> atlas;
    std::string spriteName;
    Color color = Color::white();

    // What decides where the sprite draws changes through these, so the renderers' grid hears
    // of it (a sprite is an asset: its own pivot and size hold once it is loaded).
    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s);
    bool flipX() const { return flipX_; }
    void setFlipX(bool on);
    bool flipY() const { return flipY_; }
    void setFlipY(bool on);
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode mode);
    /// World size drawn in Tiled mode.
    Vec2 size() const { return size_; }
    void setSize(Vec2 worldSize);
    /// The drawn area in local units (before the transform), bottom-left and size.
    Rect localRect() const;

    void awake() override;
    void draw(RenderDevice& device, const ViewTransform& view) override;
    void visitFields(FieldVisitor& v) override;

protected:
    Extent keptExtent(Vec2& min, Vec2& max) const override;

private:
    /// The local box drawn into: flipping mirrors the area about the pivot, so a flipped sprite
    /// keeps the box of both.
    void localBox(Vec2& min, Vec2& max) const;

    AssetRef<Sprite> sprite_;
    bool flipX_ = false;
    bool flipY_ = false;
    DrawMode drawMode_ = DrawMode::Simple;
    Vec2 size_{1.f, 1.f};
};

}  // namespace qv
