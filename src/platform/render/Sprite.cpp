/*
 * Works out a sprite's world size and wraps a whole texture as a sprite.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture.h"

namespace qv {

Vec2 Sprite::worldSize() const {
    // A zero or negative scale falls back to 100, which avoids dividing by zero: a 200 × 50 rect
    // then measures 2 × 0.5 units.
    float ppu = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    return {rect.width / ppu, rect.height / ppu};
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = texture->name();
    s->rect = Rect{0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->pixelsPerUnit = pixelsPerUnit;
    s->texture = std::move(texture);
    return s;
}

}  // namespace qv
