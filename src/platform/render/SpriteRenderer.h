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

    AssetRef<Sprite> sprite;
    /// Content may name a sprite of an atlas instead: filled from atlas + spriteName at awake
    /// when `sprite` is empty.
    AssetRef<SpriteAtlas> atlas;
    std::string spriteName;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    /// World size drawn in Tiled mode.
    Vec2 size{1.f, 1.f};

    void setSprite(std::shared_ptr<Sprite> s) { sprite = AssetRef<Sprite>(std::move(s)); }
    /// The drawn area in local units (before the transform), bottom-left and size.
    Rect localRect() const;

    void awake() override;
    void draw(RenderDevice& device, const ViewTransform& view) override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace qv
