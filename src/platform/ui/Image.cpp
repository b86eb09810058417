/*
 * Paints a rectangle as a textured quad, a plain quad or a stack of nine-slices. draw() settles
 * the colour and picks the path: a sprite with a texture comes first, then the rounded shape, then
 * a flat fill. The rounded path works out its radii in screen pixels, so the shape textures it
 * asks for match the size on screen, and divides by the object's scale to return to local units.
 * Its layers go down as shadow, body and gloss.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr float kShadowDrop = 6.f;    // reference pixels below the shape
constexpr float kShadowAlpha = 0.3f;
constexpr float kGradient = 0.12f;    // lighter at the top, darker at the bottom
constexpr float kGlossAlpha = 0.16f;

// The alpha stays that of c, so shading a half-transparent body does not make it more solid.
Color towards(Color c, Color target, float f) {
    Color mixed = mathf::lerp(c, target, f);
    mixed.a = c.a;
    return mixed;
}

}  // namespace

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "sprite", sprite);
    field(v, "preserveAspect", preserveAspect);
    field(v, "shape", shape, {"Rectangle", "RoundedRect"});
    field(v, "cornerRadius", cornerRadius);
    field(v, "shadow", shadow);
    field(v, "gloss", gloss);
}

void Image::setNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->sizeDelta = {sprite->rect.width, sprite->rect.height};
}

void Image::draw(UiPainter& painter) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect local = rt->rect();
    Color c = drawColor();
    if (local.width <= 0.f || local.height <= 0.f || c.a <= 0.f) return;
    if (sprite && sprite->texture)
        drawSprite(painter, local, c);
    else if (shape == Shape::RoundedRect)
        drawRounded(painter, local, c);
    else
        painter.quad(0, transform(), local, {}, c, c);
}

void Image::drawSprite(UiPainter& painter, Rect local, Color c) {
    Texture& tex = *sprite->texture;
    Rect r = sprite->rect;
    if (tex.width() <= 0 || tex.height() <= 0 || r.width <= 0.f || r.height <= 0.f) return;
    if (preserveAspect) {
        // A 200 × 100 sprite in a 100 × 100 rectangle has aspect 2: w = min(100, 200) = 100 and h
        // = 50, centred with 25 free above and below.
        float aspect = r.width / r.height;
        float w = std::min(local.width, local.height * aspect);
        float h = w / aspect;
        local = {local.x + (local.width - w) * 0.5f, local.y + (local.height - h) * 0.5f, w, h};
    }
    UvRect uv{r.x / tex.width(), r.y / tex.height(), (r.x + r.width) / tex.width(), (r.y + r.height) / tex.height()};
    painter.quad(painter.textureId(&tex), transform(), local, uv, c, c);
}

void Image::drawRounded(UiPainter& painter, Rect local, Color c) {
    Vec3 scale = transform().lossyScale();
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (sx <= 0.f || sy <= 0.f) return;
    // Two corners share the shorter side, so half of it is the limit: 200 × 40 at scale 2 allows
    // 40 pixels, and a cornerRadius of 24 (48 on screen) is cut to 40, giving a pill.
    float maxRadius = std::min(local.width * sx, local.height * sy) * 0.5f;
    int radius = static_cast<int>(std::lround(std::min(cornerRadius * std::min(sx, sy), maxRadius)));
    if (radius < 1) {
        painter.quad(0, transform(), local, {}, c, c);
        return;
    }
    // The share of a texture side of 2r + 2 pixels that one corner takes: 24 / 50 = 0.48 for r =
    // 24.
    auto uvCorner = [](int r) { return static_cast<float>(r) / (2 * r + 2); };

    if (shadow) {
        int blur = std::max(4, radius / 2);
        int softRadius = radius + blur;
        // The body's rectangle grown by the blur on every side, then lowered; y points up, so the
        // drop is subtracted.
        Rect s{local.x - blur / sx, local.y - blur / sy - kShadowDrop * painter.canvasScale() / sy,
               local.width + 2.f * blur / sx, local.height + 2.f * blur / sy};
        Color shade{0.f, 0.f, 0.f, kShadowAlpha * c.a};
        painter.nineSlice(painter.textureId(painter.shapes().soft(softRadius)), transform(), s, softRadius / sx,
                          softRadius / sy, uvCorner(softRadius), shade, shade);
    }

    Color top = gloss ? towards(c, Color::white(), kGradient) : c;
    Color bottom = gloss ? towards(c, Color::black(), kGradient) : c;
    painter.nineSlice(painter.textureId(painter.shapes().rounded(radius)), transform(), local, radius / sx, radius / sy,
                      uvCorner(radius), bottom, top);

    if (gloss) {
        // A faint band over the upper half, inset from the edge: the lit face of a raised button.
        float inset = std::max(2.f, radius * 0.25f);
        // A radius of 24 gives an inset of 6 and a band radius of 18, so the band's curve runs
        // parallel to the outer edge.
        int glossRadius = std::max(1, radius - static_cast<int>(inset));
        Rect band{local.x + inset / sx, local.y + local.height * 0.5f, local.width - 2.f * inset / sx,
                  local.height * 0.5f - inset / sy};
        if (band.width > 0.f && band.height > 0.f) {
            Color shine{1.f, 1.f, 1.f, kGlossAlpha * c.a};
            Color fade{1.f, 1.f, 1.f, 0.f};
            painter.nineSlice(painter.textureId(painter.shapes().rounded(glossRadius)), transform(), band,
                              glossRadius / sx, glossRadius / sy, uvCorner(glossRadius), fade, shine);
        }
    }
}

}  // namespace qv
