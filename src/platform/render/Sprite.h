#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"

#include <memory>
#include <string>

namespace qv {

class Texture;

/// A picture cut out of a texture. rect is in texture pixels counted from the texture's
/// TOP-LEFT corner (the way atlas tools write them); pivot is the point, as a fraction of
/// the rect from its bottom-left, that sits on the object's position.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;

    /// Size in world units (rect size ÷ pixelsPerUnit).
    Vec2 worldSize() const;
    /// The whole texture as one sprite; null when texture is null.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f);
};

}  // namespace qv
