/*
 * Simulates how a colour looks with deuteranopia and measures how far apart two colours are, by
 * contrast ratio or by distance in Lab. Each measure first undoes the sRGB curve, because the
 * weighted sums hold only for linear light.
 */
#include "platform/render/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace qv::ColourVision {

namespace {
float toLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
float toSrgb(float v) {
    // The matrix in deuteranopia() can leave 0..1: pure blue gives red -0.228, which would wrap
    // when stored as a byte.
    v = std::clamp(v, 0.f, 1.f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}
struct Lab {
    float l, a, b;
};

Lab lab(Color c) {
    const float r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    // To XYZ under D65, over the white point's own.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // The straight piece replaces the cube root near black, where its slope grows without bound;
    // f(0) = 16/116 makes black's l exactly 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}
}  // namespace

Color deuteranopia(Color c) {
    const float r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    // Each row's weights sum to 1 within rounding, so greys stay grey.
    return {toSrgb(0.367322f * r + 0.860646f * g - 0.227968f * b), toSrgb(0.280085f * r + 0.672501f * g + 0.047413f * b),
            toSrgb(-0.011820f * r + 0.042940f * g + 0.968881f * b), c.a};
}

void deuteranopia(std::vector<std::uint8_t>& rgba) {
    // Alpha is left as it was, and so are trailing bytes short of a whole pixel.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const Color seen = deuteranopia(Color::bytes(rgba[i], rgba[i + 1], rgba[i + 2]));
        rgba[i] = static_cast<std::uint8_t>(std::lround(seen.r * 255.f));
        rgba[i + 1] = static_cast<std::uint8_t>(std::lround(seen.g * 255.f));
        rgba[i + 2] = static_cast<std::uint8_t>(std::lround(seen.b * 255.f));
    }
}

float luminance(Color c) { return 0.2126f * toLinear(c.r) + 0.7152f * toLinear(c.g) + 0.0722f * toLinear(c.b); }

float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    // Symmetric in its arguments: black and white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float difference(Color a, Color b) {
    const Lab p = lab(a), q = lab(b);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace qv::ColourVision
