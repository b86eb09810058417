/*
 * Draws a label by rasterising its text at screen pixel size and then stamping that texture as
 * tinted quads. draw works out the pixel size and wrapping width, asks raster for the texture, and
 * lays down shadow, outline and text in that order. raster calls rasterise when the key of its
 * inputs no longer matches; prepare does the same step ahead of the first draw.
 */
#include "platform/ui/Text.h"

#include "platform/render/Texture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

void Text::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "text", text);
    field(v, "fontSize", fontSize);
    field(v, "alignment", alignment,
          {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
           "LowerCenter", "LowerRight"});
    field(v, "fontStyle", fontStyle, {"Normal", "Bold"});
    field(v, "richText", richText);
    field(v, "wrap", wrap);
    field(v, "lineSpacing", lineSpacing);
    field(v, "outlineColor", outlineColor);
    field(v, "outlineWidth", outlineWidth);
    field(v, "shadowColor", shadowColor);
    field(v, "shadowOffset", shadowOffset);
}

std::vector<TextRun> Text::runs() const {
    bool bold = fontStyle == FontStyle::Bold;
    if (richText) return parseBoldMarkup(text, bold);
    if (text.empty()) return {};
    return {{text, bold}};
}

HorizontalAlign Text::horizontal() const {
    // The enum runs row by row, three to a row, so the remainder is the column: MiddleRight is 5,
    // and 5 % 3 = 2 gives Right.
    int column = static_cast<int>(alignment) % 3;
    return column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
}

Vec2 Text::preferredSize() const {
    if (fontSize <= 0) return {};
    auto [w, h] = FontLibrary::shared().measure(runs(), fontSize, lineSpacing);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Text::keyMatches(int pixelSize, HorizontalAlign align, int wrapWidth) const {
    // Compared field by field: building a key would copy the text every frame.
    return hasKey_ && key_.text == text && key_.pixelSize == pixelSize && key_.style == fontStyle &&
           key_.rich == richText && key_.lineSpacing == lineSpacing && key_.align == align &&
           key_.wrapWidth == wrapWidth;
}

Texture* Text::raster(int pixelSize, int wrapWidth) {
    const HorizontalAlign align = horizontal();
    if (!keyMatches(pixelSize, align, wrapWidth)) {
        // The key is stored first because rasterise reads the size, alignment and wrapping width
        // from it. An empty result is remembered too, so it is not tried again until an input
        // changes.
        key_.text.assign(text);
        key_.pixelSize = pixelSize;
        key_.style = fontStyle;
        key_.rich = richText;
        key_.lineSpacing = lineSpacing;
        key_.align = align;
        key_.wrapWidth = wrapWidth;
        hasKey_ = true;
        rasterise();
    }
    return hasRaster_ ? texture_.get() : nullptr;
}

int Text::pixelSizeFor(float canvasScale) const {
    // Past the largest face (a big title on an 8K screen) the raster is stretched, not drawn small.
    return std::clamp(static_cast<int>(std::lround(fontSize * canvasScale)), 1, FontLibrary::kMaxPixelSize);
}

int Text::wrapWidthFor(int pixelSize, const RectTransform& rect) const {
    if (!wrap) return 0;
    const float k = static_cast<float>(fontSize) / pixelSize;
    // Dividing by k turns reference pixels into raster pixels: fontSize 36 at pixelSize 72 gives k
    // = 0.5, so a 200-wide element wraps at 400. The floor of 1 matters because 0 means no
    // wrapping.
    return std::max(1, static_cast<int>(rect.rect().width / k));
}

bool Text::prepare(float canvasScale) {
    auto* rt = rectTransform();
    if (!rt || text.empty() || fontSize <= 0) return false;
    const int pixelSize = pixelSizeFor(canvasScale);
    const int wrapWidth = wrapWidthFor(pixelSize, *rt);
    if (keyMatches(pixelSize, horizontal(), wrapWidth)) return false;
    raster(pixelSize, wrapWidth);
    return true;
}

void Text::rasterise() {
    const bool bold = fontStyle == FontStyle::Bold;
    if (richText) {
        markup_.parse(text, bold, runs_);
    } else {
        // The writer trims runs_ to what it wrote when it is destroyed, so this block must close
        // before runs_ is read below.
        RunWriter plain(runs_);
        plain.append(text, bold);
    }
    FontLibrary& fonts = FontLibrary::shared();
    if (key_.wrapWidth > 0) fonts.wrap(runs_, key_.pixelSize, key_.wrapWidth, wrapped_);
    fonts.render(key_.wrapWidth > 0 ? wrapped_ : runs_, key_.pixelSize, key_.align, lineSpacing, image_);
    hasRaster_ = !image_.empty();
    if (!hasRaster_) return;
    // A texture shared with a clone is left alone and replaced here; writing into it would change
    // the clone's label as well.
    if (!texture_ || texture_.use_count() > 1) texture_ = std::make_shared<Texture>();
    char name[32];
    std::snprintf(name, sizeof name, "text:%.24s", text.c_str());
    texture_->setName(name);
    // The texture takes the new pixels and hands back its old buffer for the next text.
    texture_->swapPixels(image_.width, image_.height, image_.rgba);
}

void Text::draw(UiPainter& painter) {
    auto* rt = rectTransform();
    Color c = drawColor();
    if (!rt || text.empty() || fontSize <= 0 || c.a <= 0.f) return;
    const int pixelSize = pixelSizeFor(painter.canvasScale());
    // Reference pixels per raster pixel: exact, so rounding the raster size never shifts the layout.
    float k = static_cast<float>(fontSize) / pixelSize;
    Rect r = rt->rect();
    Texture* tex = raster(pixelSize, wrapWidthFor(pixelSize, *rt));
    if (!tex) return;
    float w = tex->width() * k, h = tex->height() * k;
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    // y grows upwards, so the upper row starts at the top edge less the raster's height: y 0,
    // height 100 and h 40 give 60, the middle row 30, the lower row 0.
    float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;

    // Land the raster on whole screen pixels, or the glyphs blur.
    Vec3 corner = transform().transformPoint({x, y, 0.f});
    Vec3 scale = transform().lossyScale();
    // The gap to the nearest whole pixel is in screen units; dividing by the scale brings it back
    // to local units. A gap of 0.4 at scale 2 moves x by 0.2.
    if (scale.x != 0.f) x += (std::round(corner.x) - corner.x) / scale.x;
    if (scale.y != 0.f) y += (std::round(corner.y) - corner.y) / scale.y;

    TextureId id = painter.textureId(tex);
    auto stamp = [&](Vec2 offset, Color colour) {
        painter.quad(id, transform(), {x + offset.x, y + offset.y, w, h}, {}, colour, colour);
    };
    if (shadowColor.a > 0.f) {
        Color s = shadowColor;
        s.a *= c.a;
        stamp(shadowOffset, s);
    }
    if (outlineColor.a > 0.f && outlineWidth > 0.f) {
        Color o = outlineColor;
        o.a *= c.a;
        // 0.7071 is about 1/√2, so the diagonal copies lie as far from the text as the straight
        // ones: width 2 gives offsets of about 1.414 on both axes.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        for (Vec2 offset : {Vec2{d, 0.f}, Vec2{-d, 0.f}, Vec2{0.f, d}, Vec2{0.f, -d}, Vec2{e, e}, Vec2{-e, e},
                            Vec2{e, -e}, Vec2{-e, -e}})
            stamp(offset, o);
    }
    stamp({}, c);
}

}  // namespace qv
