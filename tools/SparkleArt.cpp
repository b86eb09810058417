/*
 * Paints two small pictures for the world folder: a twinkle computed pixel by pixel from fading
 * exponentials, and a star built from stacked shapes, largest first, so each leaves a rim of the
 * one beneath.
 */
#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <cmath>

// The collectible and the sparkle its pick-up shows: a glossy gold star, and a soft
// four-pointed twinkle that the points counter flashes.
namespace {
PaintCanvas twinkle() {
    PaintCanvas c(64);
    paintEach(c, [](float u, float v) {
        float du = std::fabs(u - 0.5f), dv = std::fabs(v - 0.5f);
        float glow = std::exp(-(du * du + dv * dv) * 60.f);
        // Each product is a thin beam along one axis, fading fast across it and slowly along it.
        // At the centre glow and rays add up to 3, hence the clamp below.
        float rays = std::exp(-du * 40.f) * std::exp(-dv * 6.f) + std::exp(-dv * 40.f) * std::exp(-du * 6.f);
        float a = std::min(1.f, glow + rays);
        return qv::Color{1.f, 0.95f, 0.7f, a};
    });
    return c;
}

PaintCanvas goldStar() {
    PaintCanvas c(128);
    c.fill(shapes::circle(0.5f, 0.52f, 0.47f), {1.f, 0.9f, 0.4f, 0.25f});
    c.fill(shapes::star(0.5f, 0.54f, 0.44f), qv::Color::bytes(196, 120, 16));
    c.fill(shapes::star(0.5f, 0.54f, 0.37f), qv::Color::bytes(255, 206, 48));
    c.fill(shapes::intersect(shapes::star(0.5f, 0.54f, 0.37f), shapes::rect(0.f, 0.f, 0.5f, 1.f)),
           qv::Color::bytes(255, 232, 120));
    c.fill(shapes::circle(0.42f, 0.36f, 0.05f), {1.f, 1.f, 1.f, 0.8f});
    return c;
}
}  // namespace

bool generateSparkles(const ArtContext& context) {
    bool ok = saveInto(twinkle(), context.resources, "world", "sparkle");
    // Saving comes before && ok, so the star is written even when the twinkle failed.
    return saveInto(goldStar(), context.resources, "world", "point") && ok;
}
