#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <cmath>
#include <random>

// The sky behind the level and the menu: a bright gradient, a warm sun, soft clouds and two
// rows of rolling hills, pale in the distance so the jelly and the hazards stand out.
namespace {
constexpr float kTau = 6.2831853f;

qv::Color mix(qv::Color a, qv::Color b, float t) { return a * (1.f - t) + b * t; }

void cloud(Canvas& c, float u, float v, float w) {
    const qv::Color white = qv::Color::bytes(250, 252, 255);
    c.fill(shapes::rect(u - w * 0.5f, v, u + w * 0.5f, v + w * 0.18f), white);
    c.fill(shapes::circle(u - w * 0.28f, v + w * 0.02f, w * 0.17f), white);
    c.fill(shapes::circle(u, v - w * 0.05f, w * 0.25f), white);
    c.fill(shapes::circle(u + w * 0.27f, v + w * 0.03f, w * 0.16f), white);
}

float hill(float u, float base, float height, float phase, float waves) {
    return base - height * (0.5f + 0.5f * std::sin(kTau * (u * waves + phase)));
}
}  // namespace

bool generateBackgrounds(const ArtContext& context) {
    std::mt19937 rng(context.seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    Canvas c(512);
    paintEach(c, [](float u, float v) {
        qv::Color sky = mix(qv::Color::bytes(84, 186, 236), qv::Color::bytes(214, 244, 255), v);
        float du = u - 0.8f, dv = v - 0.2f;
        float sun = std::exp(-(du * du + dv * dv) * 40.f);
        return mix(sky, qv::Color::bytes(255, 244, 200), sun);
    });
    c.fill(shapes::circle(0.8f, 0.2f, 0.07f), qv::Color::bytes(255, 236, 150));
    for (int i = 0; i < 4; ++i) cloud(c, 0.1f + 0.25f * i + 0.08f * unit(rng), 0.12f + 0.18f * unit(rng), 0.16f + 0.06f * unit(rng));
    float far = unit(rng), near = unit(rng);
    paintEach(c, [far](float u, float v) {
        float top = hill(u, 0.72f, 0.12f, far, 2.f);
        return v < top ? qv::Color::clear() : mix(qv::Color::bytes(150, 214, 180), qv::Color::bytes(120, 190, 160), v);
    });
    paintEach(c, [near](float u, float v) {
        float top = hill(u, 0.86f, 0.1f, near, 1.5f);
        return v < top ? qv::Color::clear() : mix(qv::Color::bytes(110, 196, 110), qv::Color::bytes(80, 160, 90), v);
    });
    return saveInto(c, context.resources, "world", "background");
}
