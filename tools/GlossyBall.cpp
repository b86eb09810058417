#include "GlossyBall.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSamples = 4;
// Ball radius in half-sizes of the square: a sliver of margin keeps the antialiased edge whole.
constexpr float kRadius = 0.985f;
// How much of a true sphere's wrap the picture gets (0 flat, 1 painted on a sphere): enough to
// bulge, not so much that the middle of the flag swells out of recognition.
constexpr float kWrap = 0.45f;

struct Dir {
    float x, y, z;
};
Dir normalized(Dir d) {
    float m = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / m, d.y / m, d.z / m};
}
float dot(Dir a, Dir b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Picture axes: x right, y down, z towards the viewer.
const Dir kLight = normalized({-0.45f, -0.6f, 0.65f});
const Dir kHalf = normalized({kLight.x, kLight.y, kLight.z + 1.f});
const Dir kBounce = normalized({0.55f, 0.7f, 0.2f});

float smoothstep(float e0, float e1, float x) {
    float t = qv::mathf::clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// The lit colour of the ball at (x, y) in [-1, 1]², which lies inside the ball.
qv::Color shade(const PaintCanvas& flat, float x, float y) {
    float r = std::sqrt(x * x + y * y);
    float wrapped = r > 0.f ? qv::mathf::lerp(r, std::asin(std::min(r, 1.f)) / (qv::mathf::kPi * 0.5f), kWrap) : 0.f;
    float scale = r > 0.f ? wrapped / r : 1.f;
    qv::Color c = flat.sample(0.5f + 0.5f * x * scale, 0.5f + 0.5f * y * scale);

    Dir n{x, y, std::sqrt(std::max(0.f, 1.f - r * r))};
    float diffuse = std::clamp(0.72f + 0.36f * dot(n, kLight), 0.5f, 1.08f);
    float rim = 1.f - 0.28f * smoothstep(0.82f, 1.f, r);
    float light = diffuse * rim;
    c = {c.r * light, c.g * light, c.b * light, 1.f};

    float bounce = 0.16f * std::pow(std::max(0.f, dot(n, kBounce)), 3.f) * smoothstep(0.6f, 0.95f, r);
    float highlight = 0.85f * std::pow(std::max(0.f, dot(n, kHalf)), 60.f) + 0.18f * std::pow(std::max(0.f, dot(n, kHalf)), 8.f);
    float white = std::min(1.f, highlight + bounce);
    return {c.r + (1.f - c.r) * white, c.g + (1.f - c.g) * white, c.b + (1.f - c.b) * white, 1.f};
}
}  // namespace

PaintCanvas paintAsBall(const PaintCanvas& flat, int size) {
    PaintCanvas out(size);
    const float step = 2.f / (kSamples * size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Average premultiplied samples, so the edge blends with whatever is behind the ball.
            qv::Color sum = qv::Color::clear();
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = ((px * kSamples + sx + 0.5f) * step - 1.f) / kRadius;
                    float y = ((py * kSamples + sy + 0.5f) * step - 1.f) / kRadius;
                    if (x * x + y * y >= 1.f) continue;
                    sum = sum + shade(flat, x, y);
                }
            }
            float a = sum.a / (kSamples * kSamples);
            out.set(px, py, a > 0.f ? qv::Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : qv::Color::clear());
        }
    }
    return out;
}
