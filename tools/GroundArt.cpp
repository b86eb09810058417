#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"
#include "ThemePalette.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

// The ground of every theme in one atlas (world/ground): a "<theme>_top" tile whose first
// pixel row is solid, so what the player sees starts exactly at the collider's top, and a
// "<theme>_fill" tile under it. Both repeat left to right without a seam. The candy wall the
// jelly sticks to is the same in every theme and stays a picture of its own.
namespace {
constexpr float kTau = 6.2831853f;
constexpr int kTile = 128;
constexpr int kPad = 2;  // each tile's edge pixels repeated around it, so filtering never bleeds
constexpr int kCell = kTile + 2 * kPad;

qv::Color mix(qv::Color a, qv::Color b, float t) { return a * (1.f - t) + b * t; }

// Specks repeat across the tile's edges so the tiling shows no seam.
void specks(PaintCanvas& c, std::mt19937& rng, const GroundLook& g, float vMin, int count) {
    std::uniform_real_distribution<float> pos(0.f, 1.f), size(0.018f, 0.05f), shade(0.f, 1.f);
    for (int i = 0; i < count; ++i) {
        float u = pos(rng), v = vMin + (1.f - vMin) * pos(rng), r = size(rng);
        qv::Color col = mix(g.speckLight, g.speckDark, shade(rng));
        for (float du : {-1.f, 0.f, 1.f})
            for (float dv : {-1.f, 0.f, 1.f}) {
                c.fill(shapes::circle(u + du, v + dv, r), col);
                c.fill(shapes::circle(u + du - r * 0.3f, v + dv - r * 0.3f, r * 0.35f), {1.f, 1.f, 1.f, 0.22f});
            }
    }
}

// Stone and sand show their layers: mortar joints or strata that run across the tile.
qv::Color fillAt(const GroundLook& g, float u, float v) {
    qv::Color base = mix(g.fillLight, g.fillDark, 0.4f);
    switch (g.pattern) {
        case FillPattern::Specks:
            return base;
        case FillPattern::Strata: {
            float band = 0.5f + 0.5f * std::sin(kTau * (v * 4.f + 0.08f * std::sin(kTau * u)));
            return mix(g.fillLight, g.fillDark, 0.2f + 0.5f * band);
        }
        case FillPattern::Bricks: {
            float row = v * 4.f;
            int r = static_cast<int>(row);
            float fu = std::fmod(u * 2.f + (r % 2) * 0.5f, 1.f), fv = row - r;
            bool joint = fu < 0.04f || fu > 0.96f || fv < 0.05f || fv > 0.95f;
            float shade = 0.15f * std::sin(kTau * (r * 0.37f + (fu > 0.5f ? 0.3f : 0.f)));
            return joint ? g.fillDark * 0.8f + qv::Color{0, 0, 0, 0.2f}
                         : mix(g.fillLight, g.fillDark, 0.3f + shade - 0.25f * fv);
        }
        case FillPattern::Craters:
            return mix(g.fillLight, g.fillDark, 0.45f + 0.15f * std::sin(kTau * (u * 2.f + v)));
    }
    return base;
}

void craters(PaintCanvas& c, std::mt19937& rng, const GroundLook& g, float vMin) {
    std::uniform_real_distribution<float> pos(0.f, 1.f), size(0.06f, 0.12f);
    for (int i = 0; i < 4; ++i) {
        float u = pos(rng), v = vMin + (1.f - vMin) * pos(rng), r = size(rng);
        for (float du : {-1.f, 0.f, 1.f}) {
            c.fill(shapes::circle(u + du, v, r), g.speckLight);
            c.fill(shapes::circle(u + du + r * 0.15f, v + r * 0.15f, r * 0.8f), g.fillDark * 0.85f + qv::Color{0, 0, 0, 0.15f});
        }
    }
}

PaintCanvas groundTop(std::mt19937& rng, const GroundLook& g) {
    PaintCanvas c(kTile);
    paintEach(c, [&g](float u, float v) {
        // The lip hangs down from a straight top edge: drips, tufts or icicles by the theme.
        float wave = 0.5f + 0.5f * std::cos(kTau * g.lipWaves * u);
        float lip = g.lipDepth + g.lipSwing * std::pow(wave, g.lipSharpness);
        if (v < lip) {
            float t = v / lip;
            qv::Color surface = mix(g.surfaceLight, g.surfaceDark, t);
            return v < 0.035f ? mix(g.edgeHighlight, surface, v / 0.035f) : surface;
        }
        float shadow = 1.f - smooth(lip, lip + 0.07f, v);
        return mix(fillAt(g, u, v), g.fillDark * 0.55f + qv::Color{0, 0, 0, 0.45f}, shadow * 0.55f);
    });
    if (g.pattern == FillPattern::Craters) craters(c, rng, g, 0.6f);
    else if (g.pattern != FillPattern::Bricks) specks(c, rng, g, 0.6f, 4);
    return c;
}

PaintCanvas groundFill(std::mt19937& rng, const GroundLook& g) {
    PaintCanvas c(kTile);
    paintEach(c, [&g](float u, float v) { return fillAt(g, u, v); });
    if (g.pattern == FillPattern::Craters) craters(c, rng, g, 0.f);
    else if (g.pattern != FillPattern::Bricks) specks(c, rng, g, 0.f, 7);
    return c;
}

PaintCanvas stickyWall() {
    PaintCanvas c(kTile);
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

// Copies a tile into its cell, repeating the edge pixels into the padding.
void place(PaintCanvas& atlas, const PaintCanvas& tile, int cellX, int cellY) {
    for (int y = -kPad; y < kTile + kPad; ++y)
        for (int x = -kPad; x < kTile + kPad; ++x) {
            int sx = std::clamp(x, 0, kTile - 1), sy = std::clamp(y, 0, kTile - 1);
            atlas.set(cellX * kCell + kPad + x, cellY * kCell + kPad + y, tile.at(sx, sy));
        }
}
}  // namespace

bool generateGround(const ArtContext& context) {
    std::mt19937 rng(context.seed);
    const auto& looks = groundLooks();
    const int columns = 4, rows = static_cast<int>((looks.size() * 2 + columns - 1) / columns);
    PaintCanvas atlas(columns * kCell > rows * kCell ? columns * kCell : rows * kCell);
    std::string sprites;
    int cell = 0;
    for (const GroundLook& g : looks) {
        for (const char* part : {"top", "fill"}) {
            PaintCanvas tile = std::string(part) == "top" ? groundTop(rng, g) : groundFill(rng, g);
            int cx = cell % columns, cy = cell / columns;
            place(atlas, tile, cx, cy);
            if (!sprites.empty()) sprites += ",\n";
            sprites += "  {\"name\": \"" + std::string(g.theme) + "_" + part + "\", \"x\": " +
                       std::to_string(cx * kCell + kPad) + ", \"y\": " + std::to_string(cy * kCell + kPad) +
                       ", \"w\": " + std::to_string(kTile) + ", \"h\": " + std::to_string(kTile) + "}";
            ++cell;
        }
    }
    bool ok = saveInto(atlas, context.resources, "world", "ground");
    std::ofstream json(context.resources / "world" / "ground.atlas.json");
    json << "{\"texture\": \"ground.png\", \"pixelsPerUnit\": 100, \"sprites\": [\n" << sprites << "\n]}\n";
    ok = ok && static_cast<bool>(json);
    return saveInto(stickyWall(), context.resources, "world", "wall_sticky") && ok;
}
