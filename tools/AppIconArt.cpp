#include "ArtKinds.h"
#include "GlossyBall.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

// The home-screen icons of the browser build: a purple jelly with the game's gold star on the
// page's own night blue. Phones cut a maskable icon to their own shape (a circle, a squircle,
// a square) and keep only a centred circle of 80% of its width for sure, so that one fills its
// whole square and keeps the jelly well inside the circle; the plain ones bring their own
// rounded square.
namespace {
const qv::Color kNight = qv::Color::bytes(29, 43, 83);  // the page's background
const qv::Color kPurple = qv::Color::bytes(91, 44, 158);
const qv::Color kGold = qv::Color::bytes(255, 214, 64);

Shape roundedSquare(float margin, float radius) {
    return Shape{margin, margin, 1.f - margin, 1.f - margin, [margin, radius](float u, float v) {
                     const float inner = 0.5f - margin - radius;
                     const float du = std::max(std::abs(u - 0.5f) - inner, 0.f);
                     const float dv = std::max(std::abs(v - 0.5f) - inner, 0.f);
                     return std::abs(u - 0.5f) <= 0.5f - margin && std::abs(v - 0.5f) <= 0.5f - margin &&
                            du * du + dv * dv <= radius * radius;
                 }};
}

/// The jelly, `diameter` of the icon's width across, at its centre.
void paintJelly(PaintCanvas& icon, float diameter) {
    PaintCanvas flat(256, kPurple);
    flat.fill(shapes::star(0.5f, 0.53f, 0.3f), kGold);
    const PaintCanvas ball = paintAsBall(flat, 512);
    const float left = 0.5f - diameter / 2;
    paintEach(icon, [&](float u, float v) {
        const float bu = (u - left) / diameter, bv = (v - left) / diameter;
        if (bu < 0.f || bv < 0.f || bu > 1.f || bv > 1.f) return qv::Color::clear();
        return ball.sample(bu, bv);
    });
}

}  // namespace

bool generateAppIcons(const ArtContext& context) {
    bool ok = true;
    for (int size : {192, 512}) {
        PaintCanvas icon(size);
        icon.fill(roundedSquare(0.02f, 0.2f), kNight);
        paintJelly(icon, 0.76f);
        ok = saveInto(icon, context.pageIcons, "", size == 192 ? "icon-192" : "icon-512") && ok;
    }
    PaintCanvas maskable(512, kNight);
    paintJelly(maskable, 0.6f);
    return saveInto(maskable, context.pageIcons, "", "icon-maskable-512") && ok;
}
