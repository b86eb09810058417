/*
 * Turns shapes into pixels on a square picture of float colours and writes the result as a PNG.
 * Filling counts how many sub-pixel points of each pixel lie in the shape, scales the paint's
 * alpha by that share and blends it with the pixel through the same compositing rule the free
 * function offers. Later fills therefore lie on top of earlier ones. Values stay unrounded floats
 * until saving, which clamps them to bytes.
 */
#include "PaintCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// 4 × 4 samples per pixel: enough that stripes and star points have clean edges at 256 px.
constexpr int kSamples = 4;

// Clamping comes first, so a colour above 1 saturates at 255 instead of wrapping; 0.5 rounds to
// 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

qv::Color over(qv::Color top, qv::Color bottom) {
    float a = top.a + bottom.a * (1.f - top.a);
    // Two fully transparent colours would otherwise divide by zero in the mix below.
    if (a <= 0.f) return qv::Color::clear();
    // Dividing by the joint alpha brings the weighted sum back to straight alpha: 0.5 over 0.5
    // gives alpha 0.75, with the top colour weighing two thirds.
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.f - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

PaintCanvas::PaintCanvas(int size, qv::Color background)
    : size_(size), pixels_(static_cast<size_t>(size) * size, background) {}

qv::Color PaintCanvas::sample(float u, float v) const {
    // Pixel centres sit at half steps, hence the −0.5: on a 4-pixel canvas u = 0.5 gives x = 1.5,
    // midway between pixels 1 and 2.
    float x = std::clamp(u * size_ - 0.5f, 0.f, size_ - 1.f);
    float y = std::clamp(v * size_ - 0.5f, 0.f, size_ - 1.f);
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, size_ - 1), y1 = std::min(y0 + 1, size_ - 1);
    float fx = x - x0, fy = y - y0;
    auto lerp = [](qv::Color a, qv::Color b, float t) { return a * (1.f - t) + b * t; };
    return lerp(lerp(at(x0, y0), at(x1, y0), fx), lerp(at(x0, y1), at(x1, y1), fx), fy);
}

void PaintCanvas::fill(const Shape& shape, qv::Color color) {
    int x0 = std::max(0, static_cast<int>(std::floor(shape.u0 * size_)));
    int y0 = std::max(0, static_cast<int>(std::floor(shape.v0 * size_)));
    int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(shape.u1 * size_)));
    int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(shape.v1 * size_)));
    const float step = 1.f / (kSamples * size_);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += shape.contains((x * kSamples + sx + 0.5f) * step, (y * kSamples + sy + 0.5f) * step);
            // Pixels the box includes but the shape misses stay untouched; 8 hits of 16 would
            // halve the paint's alpha.
            if (hits == 0) continue;
            qv::Color c = color;
            c.a *= static_cast<float>(hits) / (kSamples * kSamples);
            set(x, y, over(c, at(x, y)));
        }
    }
}

bool PaintCanvas::savePng(const std::string& path) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size_, size_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "contentgen: cannot make a surface: %s\n", SDL_GetError());
        return false;
    }
    for (int y = 0; y < size_; ++y) {
        // Rows are stepped by the surface's pitch in bytes, which may be more than four times the
        // width.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < size_; ++x) {
            qv::Color c = at(x, y);
            row[x * 4 + 0] = toByte(c.r);
            row[x * 4 + 1] = toByte(c.g);
            row[x * 4 + 2] = toByte(c.b);
            row[x * 4 + 3] = toByte(c.a);
        }
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "contentgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}
