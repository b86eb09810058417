#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <cmath>
#include <random>

// Ground and wall tiles, drawn seamless left to right so Tiled sprites repeat them along a
// piece: a grassy top strip, the dirt under it, and the candy wall the jelly sticks to.
namespace {
constexpr float kTau = 6.2831853f;
constexpr int kTile = 128;

const qv::Color kDirtLight = qv::Color::bytes(176, 112, 64);
const qv::Color kDirtDark = qv::Color::bytes(120, 72, 40);

qv::Color mix(qv::Color a, qv::Color b, float t) { return a * (1.f - t) + b * t; }

// Pebbles repeat across the tile's edges so the tiling shows no seam.
void pebbles(Canvas& c, std::mt19937& rng, float vMin, int count) {
    std::uniform_real_distribution<float> pos(0.f, 1.f), size(0.02f, 0.05f), shade(0.f, 1.f);
    for (int i = 0; i < count; ++i) {
        float u = pos(rng), v = vMin + (1.f - vMin) * pos(rng), r = size(rng);
        qv::Color col = mix(qv::Color::bytes(204, 150, 98), qv::Color::bytes(96, 58, 34), shade(rng));
        for (float du : {-1.f, 0.f, 1.f})
            for (float dv : {-1.f, 0.f, 1.f}) {
                c.fill(shapes::circle(u + du, v + dv, r), col);
                c.fill(shapes::circle(u + du - r * 0.3f, v + dv - r * 0.3f, r * 0.35f), {1.f, 1.f, 1.f, 0.25f});
            }
    }
}

// The strip's dirt darkens to the fill's shade, so strip and fill meet without a seam.
qv::Color dirtAt(float v) { return mix(kDirtLight, kDirtDark, 0.15f + 0.25f * v); }

Canvas groundTop(std::mt19937& rng) {
    Canvas c(kTile);
    paintEach(c, [](float u, float v) {
        float top = 0.10f + 0.05f * (0.5f + 0.5f * std::cos(kTau * 8.f * u));
        float bottom = 0.40f + 0.05f * std::sin(kTau * 3.f * u);
        if (v < top) return qv::Color::clear();
        if (v < bottom) {
            float t = (v - top) / (bottom - top);
            qv::Color grass = mix(qv::Color::bytes(140, 222, 90), qv::Color::bytes(70, 170, 60), t);
            return v < top + 0.04f ? mix(qv::Color::bytes(200, 245, 150), grass, (v - top) / 0.04f) : grass;
        }
        // A thin shadow under the grass lip gives the strip depth.
        float shadow = 1.f - smooth(bottom, bottom + 0.06f, v);
        return mix(dirtAt(v), qv::Color::bytes(70, 40, 24), shadow * 0.6f);
    });
    pebbles(c, rng, 0.55f, 5);
    return c;
}

Canvas groundFill(std::mt19937& rng) {
    Canvas c(kTile);
    paintEach(c, [](float, float) { return mix(kDirtLight, kDirtDark, 0.4f); });
    pebbles(c, rng, 0.f, 7);
    return c;
}

Canvas stickyWall() {
    Canvas c(kTile);
    paintEach(c, [](float u, float v) {
        // Diagonal candy stripes with a period that divides the tile, so it repeats both ways.
        float s = std::fmod(u + v, 0.5f) / 0.5f;
        float stripe = smooth(0.42f, 0.5f, s) - smooth(0.92f, 1.f, s);
        qv::Color base = mix(qv::Color::bytes(150, 60, 210), qv::Color::bytes(230, 120, 250), stripe);
        float gloss = std::pow(std::cos((u - 0.3f) * kTau * 0.5f), 16.f) * 0.25f;
        return mix(base, qv::Color::white(), gloss);
    });
    for (float u : {0.2f, 0.7f})
        for (float v : {0.25f, 0.75f}) c.fill(shapes::circle(u, v, 0.045f), {1.f, 1.f, 1.f, 0.45f});
    return c;
}
}  // namespace

bool generateGround(const ArtContext& context) {
    std::mt19937 rng(context.seed);
    bool ok = saveInto(groundTop(rng), context.resources, "world", "ground_top");
    ok = saveInto(groundFill(rng), context.resources, "world", "ground_fill") && ok;
    return saveInto(stickyWall(), context.resources, "world", "wall_sticky") && ok;
}
