/*
 * Paints one square picture per theme and saves each as a PNG-style resource through saveInto. A
 * theme function starts from an empty canvas and lays full-width layers and small shapes on it
 * from back to front, so the order of calls decides what hides what. Layers are functions from
 * picture coordinates to a colour, with v growing downwards; the helpers turn world units into
 * those coordinates. Random numbers come from one stream per theme, and a ridge's phase is drawn
 * once and kept, because the trees, craters and towers work out their footing from the same height
 * formula.
 */
#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>

// The far scenery of each theme, "bg_<theme>" under world/. The game stretches a picture over
// a 34 × 15 world-unit quad behind the camera and slides it sideways as the camera goes, so
// every picture repeats left to right without a seam, and anything meant to look round is
// drawn in world proportions (kWide × kTall). The level's ground top meets the picture at
// about v = 0.7; the scenery's horizon sits just above it.
namespace {
constexpr float kTau = 6.2831853f;
constexpr int kSize = 1024;
// The canvas is square but the quad is not: one world unit is about 30 pixels across (1024 / 34)
// and 68 down (1024 / 15). A round sun is therefore stored as a tall ellipse and comes out round
// when stretched.
constexpr float kWide = 34.f, kTall = 15.f;

using Paint = std::function<qv::Color(float u, float v)>;

// Blends alpha along with the colour. t = 0 gives a and t = 1 gives b; t is not clamped here, so
// callers pass a value already within that range.
qv::Color mix(qv::Color a, qv::Color b, float t) { return a * (1.f - t) + b * t; }
qv::Color rgb(int r, int g, int b, int a = 255) { return qv::Color::bytes(r, g, b, a); }

// Distance in world units between two picture points, the shorter way round horizontally.
float worldDistance(float u, float v, float cu, float cv) {
    // Both u values must lie in [0, 1]. For 0.95 and 0.05 the plain gap is 0.9, the way across the
    // seam is 0.1, and the result is 3.4 world units.
    float du = std::fabs(u - cu);
    du = std::min(du, 1.f - du) * kWide;
    float dv = (v - cv) * kTall;
    return std::sqrt(du * du + dv * dv);
}

// Paints only the pixels of the box [u0, u1] × [v0, v1]: small things on a big picture.
void paintIn(PaintCanvas& c, float u0, float v0, float u1, float v1, const Paint& colorAt) {
    const int n = c.size();
    // The box may hang over the canvas, so it is clamped first. The extra pixel at the far side
    // keeps the partly covered last column and row; colorAt still decides what is visible inside
    // the box.
    int x0 = std::max(0, static_cast<int>(u0 * n)), x1 = std::min(n - 1, static_cast<int>(u1 * n) + 1);
    int y0 = std::max(0, static_cast<int>(v0 * n)), y1 = std::min(n - 1, static_cast<int>(v1 * n) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) c.set(x, y, over(colorAt((x + 0.5f) / n, (y + 0.5f) / n), c.at(x, y)));
}

// A soft round blob of the given world radius (edge softness world units wide), drawn on
// both sides of the seam.
void disc(PaintCanvas& c, float cu, float cv, float radius, qv::Color col, float softness = 0.05f) {
    // One world radius becomes two different picture radii, as u and v have different scales.
    const float ru = radius / kWide, rv = radius / kTall;
    // The copies one picture width to each side supply the part that crosses the seam. A disc of
    // radius 1 at cu = 0.99 reaches u = 1.019, and its copy at -0.01 paints the missing sliver at
    // the left edge.
    for (float du : {-1.f, 0.f, 1.f}) {
        float u = cu + du;
        if (u + ru < 0.f || u - ru > 1.f) continue;
        paintIn(c, u - ru, cv - rv, u + ru, cv + rv, [=](float x, float y) {
            float d = std::sqrt(((x - u) * kWide) * ((x - u) * kWide) + ((y - cv) * kTall) * ((y - cv) * kTall));
            qv::Color out = col;
            // The fade runs inwards from the radius, so nothing is painted beyond it and the tight
            // box loses no soft edge.
            out.a *= 1.f - smooth(radius - softness, radius, d);
            return out;
        });
    }
}

// The falloff is a bell curve, not a disc: alpha is down to 37% at the given radius and about 2%
// at twice that. It has no cut-off, so it is painted over the whole picture, and the wrapped
// distance makes it meet itself at the seam.
Paint glow(float cu, float cv, float radius, qv::Color c) {
    return [=](float u, float v) {
        float d = worldDistance(u, v, cu, cv) / radius;
        qv::Color out = c;
        out.a *= std::exp(-d * d);
        return out;
    };
}

// The colour depends on v alone, so it cannot show a seam.
Paint sky(qv::Color top, qv::Color horizon, float horizonV = 0.7f) {
    return [=](float, float v) { return mix(top, horizon, smooth(0.f, horizonV, v)); };
}

// A ridge: everything below height(u) gets the colour, shaded darker towards the bottom.
Paint ridge(std::function<float(float)> top, qv::Color light, qv::Color dark) {
    // The height function must give the same value at u = 0 and u = 1, or the ridge shows a step
    // at the seam. A smaller value is a higher crest, since v grows downwards.
    return [=](float u, float v) {
        float t = top(u);
        if (v < t) return qv::Color::clear();
        // The crest fades in over 0.004 of the height, about four pixels, which hides the stair
        // steps of the slope.
        float edge = smooth(t, t + 0.004f, v);
        qv::Color c = mix(light, dark, smooth(t, 1.f, v));
        c.a *= edge;
        return c;
    };
}

// Each pair is a number of waves across the picture and an amplitude in v. Counts must be whole
// for the ends to meet. The phase is multiplied by the count too, so it slides the whole outline
// sideways without changing its shape.
float waves(float u, float phase, std::initializer_list<std::pair<float, float>> terms) {
    float y = 0.f;
    for (auto [count, amp] : terms) y += amp * std::sin(kTau * (u * count + phase * count));
    return y;
}

// Jagged peaks: a repeating saw of integer count, softened a little.
float peaks(float u, int count, float phase) {
    // The added 10 keeps the argument of fmod positive for moderately negative phases, as fmod
    // keeps the sign of its input. A whole count is what makes the saw repeat at the seam.
    float x = std::fmod(u * count + phase + 10.f, 1.f);
    // Goes from 1 at the start of a tooth to 0 at its middle and back. Callers add it to v, so 0
    // is the summit and 1 the valley.
    return std::fabs(x - 0.5f) * 2.f;
}

// A cloud w world units wide: soft puffs over a flat underside.
void cloud(PaintCanvas& c, float cu, float cv, float w, qv::Color col) {
    struct Puff {
        float x, y, r;  // world units from the cloud's centre, y up
    };
    // Offsets and radii scale with w. The outer puffs reach from -0.5 w to 0.5 w, which makes the
    // cloud exactly w wide, and the tallest one tops out at 0.36 w.
    const Puff puffs[] = {{-0.32f * w, 0.f, 0.18f * w}, {-0.1f * w, 0.1f * w, 0.26f * w}, {0.16f * w, 0.06f * w, 0.22f * w},
                          {0.36f * w, -0.02f * w, 0.14f * w}};
    const float soft = 0.12f;
    for (float du : {-1.f, 0.f, 1.f}) {
        float u0 = cu + du;
        if (u0 + w / kWide < 0.f || u0 - w / kWide > 1.f) continue;
        // The box leaves room above and at the sides, but its lower edge lies only 0.1 w under the
        // centre. The puffs reach down to 0.16 w or more, so the box cuts them off level.
        paintIn(c, u0 - 0.6f * w / kWide, cv - 0.45f * w / kTall, u0 + 0.6f * w / kWide, cv + 0.1f * w / kTall, [=](float u, float v) {
            float x = (u - u0) * kWide, y = (cv - v) * kTall;
            float inside = 0.f;
            for (const Puff& p : puffs) {
                float d = std::sqrt((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y));
                // The largest coverage wins instead of a sum, so overlapping puffs merge without
                // denser patches in a translucent cloud.
                inside = std::max(inside, 1.f - smooth(p.r - soft, p.r, d));
            }
            inside *= smooth(-0.12f * w - soft, -0.12f * w, y);
            qv::Color out = col;
            // The underside is a little greyer, as if in its own shade.
            out = mix(out, out * 0.86f + qv::Color{0.f, 0.f, 0.f, 0.14f * out.a}, smooth(0.1f * w, -0.12f * w, y));
            out.a = col.a * inside;
            return out;
        });
    }
}

// A tree, cactus or pine as a polygon in world units around its foot, repeated across the seam.
void silhouette(PaintCanvas& c, float footU, float footV, std::vector<shapes::Point> worldShape, qv::Color col) {
    for (float du : {-1.f, 0.f, 1.f}) {
        std::vector<shapes::Point> pts;
        for (auto [x, y] : worldShape) pts.emplace_back(footU + du + x / kWide, footV - y / kTall);
        c.fill(shapes::polygon(pts), col);
    }
}

// The outline runs from the left foot of the trunk over the tip to the right foot, in drawing
// order. Here w is half the width of the lower branches: a pine of height 2 is 1.28 units wide,
// with a notch at 0.45 h between its two tiers.
std::vector<shapes::Point> pine(float h) {
    float w = h * 0.32f;
    return {{-0.06f * h, 0.f}, {-0.06f * h, 0.12f * h}, {-w, 0.12f * h}, {-w * 0.45f, 0.45f * h}, {-w * 0.75f, 0.45f * h},
            {0.f, h}, {w * 0.75f, 0.45f * h}, {w * 0.45f, 0.45f * h}, {w, 0.12f * h}, {0.06f * h, 0.12f * h}, {0.06f * h, 0.f}};
}

PaintCanvas grass(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PaintCanvas c(kSize);
    paintEach(c, sky(rgb(70, 170, 232), rgb(206, 240, 255)));
    paintEach(c, glow(0.72f, 0.22f, 3.5f, rgb(255, 246, 200, 200)));
    disc(c, 0.72f, 0.22f, 1.0f, rgb(255, 236, 150));
    for (int i = 0; i < 5; ++i) cloud(c, 0.1f + 0.2f * i + 0.06f * unit(rng), 0.1f + 0.2f * unit(rng), 3.f + 1.5f * unit(rng), rgb(252, 253, 255, 235));
    // These phases fix where the hills lie. b is used again below to place the trees, so both
    // ridges and trees must keep the same value.
    float a = unit(rng), b = unit(rng);
    paintEach(c, ridge([a](float u) { return 0.56f + waves(u, a, {{2.f, 0.05f}, {5.f, 0.015f}}); }, rgb(150, 210, 175), rgb(120, 186, 156)));
    paintEach(c, ridge([b](float u) { return 0.64f + waves(u, b, {{3.f, 0.04f}, {7.f, 0.01f}}); }, rgb(104, 192, 104), rgb(70, 150, 80)));
    for (int i = 0; i < 9; ++i) {
        // Repeats the near ridge's height formula to find the crest at u. Changing the waves in
        // one place only would leave trees floating or buried.
        float u = unit(rng), v = 0.64f + waves(u, b, {{3.f, 0.04f}, {7.f, 0.01f}}) + 0.01f;
        float h = 1.2f + unit(rng);
        silhouette(c, u, v + 0.02f, {{-0.08f, 0.f}, {-0.08f, h * 0.4f}, {0.08f, h * 0.4f}, {0.08f, 0.f}}, rgb(80, 110, 60));
        disc(c, u, v - h * 0.6f / kTall, h * 0.38f, rgb(60, 150, 70));
    }
    return c;
}

PaintCanvas dirt(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PaintCanvas c(kSize);
    paintEach(c, sky(rgb(120, 76, 140), rgb(255, 176, 110)));
    paintEach(c, glow(0.3f, 0.5f, 6.f, rgb(255, 200, 120, 180)));
    disc(c, 0.3f, 0.48f, 1.6f, rgb(255, 220, 150));
    for (int i = 0; i < 4; ++i) cloud(c, 0.15f + 0.25f * i + 0.05f * unit(rng), 0.12f + 0.15f * unit(rng), 3.5f, rgb(255, 190, 170, 150));
    float a = unit(rng), b = unit(rng);
    // Flat-topped mesas far off, rolling autumn hills near.
    paintEach(c, ridge([a](float u) {
                  // Twice across the picture, m is 0 within 0.3 of a cell's middle and 1 beyond
                  // 0.36. That gives a flat top at v = 0.44 and ground at 0.56, joined by a steep
                  // wall about one world unit wide.
                  float m = smooth(0.3f, 0.36f, std::fabs(std::fmod(u * 2.f + a, 1.f) - 0.5f));
                  return 0.44f + 0.12f * m + waves(u, a, {{9.f, 0.004f}});
              }, rgb(176, 100, 90), rgb(150, 80, 78)));
    paintEach(c, ridge([b](float u) { return 0.62f + waves(u, b, {{2.f, 0.04f}, {5.f, 0.012f}}); }, rgb(178, 96, 52), rgb(130, 66, 40)));
    for (int i = 0; i < 12; ++i) {
        float u = unit(rng), v = 0.62f + waves(u, b, {{2.f, 0.04f}, {5.f, 0.012f}}) + 0.012f;
        float h = 1.f + 0.8f * unit(rng);
        // This takes a number from the stream like the position and height do, so an added or
        // removed draw changes all that is painted from later numbers in this theme.
        qv::Color leaf = unit(rng) < 0.5f ? rgb(236, 128, 40) : rgb(214, 70, 40);
        silhouette(c, u, v + 0.02f, {{-0.07f, 0.f}, {-0.07f, h * 0.45f}, {0.07f, h * 0.45f}, {0.07f, 0.f}}, rgb(90, 50, 34));
        disc(c, u, v - h * 0.65f / kTall, h * 0.36f, leaf);
    }
    return c;
}

PaintCanvas planet(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PaintCanvas c(kSize);
    paintEach(c, sky(rgb(10, 8, 36), rgb(70, 30, 110)));
    paintEach(c, glow(0.25f, 0.3f, 7.f, rgb(200, 60, 170, 90)));
    paintEach(c, glow(0.7f, 0.2f, 6.f, rgb(40, 160, 220, 70)));
    for (int i = 0; i < 260; ++i) {
        // Multiplying two random numbers favours small values, so most stars stay near the lower
        // radius of 0.03 and few come close to 0.09.
        float u = unit(rng), v = 0.65f * unit(rng), r = 0.03f + 0.06f * unit(rng) * unit(rng);
        disc(c, u, v, r, rgb(255, 255, 240, 140 + static_cast<int>(110 * unit(rng))), 0.03f);
    }
    // A ringed planet: the ring's far half behind the body, its near half in front.
    const float pu = 0.62f, pv = 0.28f, pr = 2.2f;
    auto ring = [=](bool front) {
        return [=](float u, float v) {
            float x = (u - pu) * kWide, y = (v - pv) * kTall;
            // Turns the point by about 20 degrees, so the ring can be tested as an upright ellipse
            // while it appears tilted.
            float rx = x * 0.94f + y * 0.34f, ry = -x * 0.34f + y * 0.94f;
            // e is 1 on an ellipse of 3.9 by 0.9 units. The band from 0.75 to 1 clears the body of
            // radius 2.2 at its long ends and crosses it in the middle. The ring is not wrapped,
            // so the planet has to stay at least 3.9 units from the seam.
            float e = std::sqrt(rx * rx / (3.9f * 3.9f) + ry * ry / (0.9f * 0.9f));
            bool inFront = ry > 0.f;
            if (inFront != front || e < 0.75f || e > 1.f) return qv::Color::clear();
            return rgb(240, 200, 150, 210);
        };
    };
    paintEach(c, ring(false));
    paintEach(c, [=](float u, float v) {
        float d = worldDistance(u, v, pu, pv);
        if (d > pr) return qv::Color::clear();
        // Grows from the upper left to the lower right across the body, which puts the light at
        // the upper left.
        float shade = smooth(-pr, pr, (u - pu) * kWide * 0.7f + (v - pv) * kTall * 0.7f);
        qv::Color band = mix(rgb(250, 170, 110), rgb(210, 110, 90), 0.5f + 0.5f * std::sin((v - pv) * kTall * 4.f));
        qv::Color out = mix(band, rgb(80, 30, 70), shade * 0.8f);
        out.a = 1.f - smooth(pr - 0.05f, pr, d);
        return out;
    });
    paintEach(c, ring(true));
    disc(c, 0.12f, 0.16f, 0.6f, rgb(190, 230, 255));
    float a = unit(rng), b = unit(rng);
    paintEach(c, ridge([a](float u) { return 0.56f + waves(u, a, {{3.f, 0.03f}, {8.f, 0.01f}}); }, rgb(90, 60, 150), rgb(60, 40, 110)));
    paintEach(c, ridge([b](float u) { return 0.64f + waves(u, b, {{2.f, 0.03f}, {6.f, 0.012f}}); }, rgb(60, 150, 170), rgb(30, 80, 120)));
    for (int i = 0; i < 7; ++i) {
        float u = unit(rng), v = 0.64f + waves(u, b, {{2.f, 0.03f}, {6.f, 0.012f}}) + 0.02f;
        for (float du : {-1.f, 0.f, 1.f})
            paintEach(c, [=](float x, float y) {
                // A flat ellipse with half axes of 1.4 and 0.25 world units, tested around each of
                // the three copies for the seam.
                float dx = (x - u - du) * kWide / 1.4f, dy = (y - v) * kTall / 0.25f;
                float e = dx * dx + dy * dy;
                return e < 1.f ? rgb(20, 60, 90, 200) : qv::Color::clear();
            });
    }
    return c;
}

PaintCanvas sand(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PaintCanvas c(kSize);
    paintEach(c, sky(rgb(120, 200, 240), rgb(255, 236, 190)));
    paintEach(c, glow(0.5f, 0.18f, 5.f, rgb(255, 255, 230, 220)));
    disc(c, 0.5f, 0.18f, 1.3f, rgb(255, 252, 220));
    float a = unit(rng), b = unit(rng);
    // Pyramids on the far dunes.
    for (auto [u, w] : {std::pair{0.2f, 3.f}, std::pair{0.3f, 2.f}, std::pair{0.74f, 3.6f}}) {
        float foot = 0.6f;
        // w is half the base: 3 gives a pyramid 6 units wide and 2.25 high. The darker right half
        // goes on top of it as the shaded side, and the dunes painted next cover whatever lies
        // below their crest.
        silhouette(c, u, foot, {{-w, 0.f}, {0.f, w * 0.75f}, {w, 0.f}}, rgb(226, 178, 110));
        silhouette(c, u, foot, {{0.f, 0.f}, {0.f, w * 0.75f}, {w, 0.f}}, rgb(196, 146, 88));
    }
    paintEach(c, ridge([a](float u) { return 0.58f + waves(u, a, {{2.f, 0.03f}, {3.f, 0.02f}}); }, rgb(246, 210, 150), rgb(226, 184, 120)));
    paintEach(c, ridge([b](float u) { return 0.65f + waves(u, b, {{1.f, 0.03f}, {4.f, 0.015f}}); }, rgb(236, 188, 110), rgb(206, 150, 84)));
    for (int i = 0; i < 6; ++i) {
        float u = unit(rng), v = 0.65f + waves(u, b, {{1.f, 0.03f}, {4.f, 0.015f}}) + 0.015f;
        float h = 1.1f + 0.6f * unit(rng), w = 0.16f;
        qv::Color green = rgb(90, 150, 80);
        silhouette(c, u, v, {{-w, 0.f}, {-w, h}, {w, h}, {w, 0.f}}, green);
        // Each arm is an elbow that starts at the trunk's side and turns upwards, the left one
        // higher than the right. The three parts share one opaque colour, so their joints do not
        // show.
        silhouette(c, u, v, {{-0.5f, h * 0.45f}, {-0.5f, h * 0.8f}, {-0.34f, h * 0.8f}, {-0.34f, h * 0.55f}, {-w, h * 0.55f}, {-w, h * 0.45f}}, green);
        silhouette(c, u, v, {{w, h * 0.35f}, {w, h * 0.45f}, {0.36f, h * 0.45f}, {0.36f, h * 0.7f}, {0.5f, h * 0.7f}, {0.5f, h * 0.35f}}, green);
    }
    return c;
}

PaintCanvas snow(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PaintCanvas c(kSize);
    paintEach(c, sky(rgb(140, 176, 214), rgb(232, 242, 252)));
    paintEach(c, glow(0.3f, 0.25f, 4.f, rgb(255, 255, 255, 150)));
    float a = unit(rng), b = unit(rng);
    auto far = [a](float u) { return 0.36f + 0.2f * (1.f - peaks(u, 5, a)) * 0.0f + 0.2f * peaks(u, 5, a) + waves(u, a, {{13.f, 0.01f}}); };
    paintEach(c, ridge(far, rgb(170, 190, 222), rgb(150, 170, 206)));
    // Snow caps: the upper part of each peak is white.
    paintEach(c, [far](float u, float v) {
        float t = far(u);
        // Snow lies between the peak's own outline and a wavy line around v = 0.42. The 17 waves
        // are a whole number for the seam, and the alpha below uses the ridge's own fade so the
        // cap has no hard rim.
        if (v < t || v > 0.42f + 0.015f * std::sin(kTau * u * 17.f)) return qv::Color::clear();
        return rgb(250, 252, 255, static_cast<int>(255 * smooth(t, t + 0.004f, v)));
    });
    paintEach(c, ridge([b](float u) { return 0.62f + waves(u, b, {{2.f, 0.035f}, {5.f, 0.01f}}); }, rgb(240, 246, 255), rgb(206, 222, 240)));
    for (int i = 0; i < 14; ++i) {
        float u = unit(rng), v = 0.62f + waves(u, b, {{2.f, 0.035f}, {5.f, 0.01f}}) + 0.02f;
        float h = 1.4f + 1.2f * unit(rng);
        silhouette(c, u, v, pine(h), rgb(50, 100, 96));
        // The pale pine is half as tall and stands at half height, so its tip meets the green
        // one's tip and only the upper half looks snowed on.
        silhouette(c, u, v - h * 0.5f / kTall, pine(h * 0.5f), rgb(236, 244, 255, 200));
    }
    for (int i = 0; i < 160; ++i) disc(c, unit(rng), unit(rng) * 0.9f, 0.05f + 0.06f * unit(rng), rgb(255, 255, 255, 200), 0.04f);
    return c;
}

PaintCanvas stone(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    PaintCanvas c(kSize);
    paintEach(c, sky(rgb(70, 86, 118), rgb(186, 196, 206)));
    for (int i = 0; i < 5; ++i) cloud(c, 0.1f + 0.2f * i + 0.05f * unit(rng), 0.08f + 0.14f * unit(rng), 4.5f, rgb(120, 132, 156, 170));
    float a = unit(rng), b = unit(rng);
    // The fine saw gets three times the phase of the coarse one, so the two do not shift together.
    // The towers call this same function for their footing.
    auto crag = [a](float u) { return 0.42f + 0.14f * peaks(u, 7, a) + 0.05f * peaks(u, 19, a * 3.f) + waves(u, a, {{2.f, 0.03f}}); };
    paintEach(c, ridge(crag, rgb(120, 128, 146), rgb(100, 106, 124)));
    // A ruined castle on the ridge: towers with battlements.
    for (auto [u, h] : {std::pair{0.18f, 3.2f}, std::pair{0.22f, 2.4f}, std::pair{0.64f, 3.6f}}) {
        // The foot is 0.05 below the crest, or 0.75 world units, so the tower's middle is set into
        // the rock and does not balance on its edge.
        float foot = crag(u) + 0.05f, w = 0.5f;
        // Walks up the left wall, across three merlons with two gaps 0.3 deep, and down the right
        // wall.
        silhouette(c, u, foot, {{-w, 0.f}, {-w, h}, {-w * 0.6f, h}, {-w * 0.6f, h - 0.3f}, {-w * 0.2f, h - 0.3f}, {-w * 0.2f, h},
                                {w * 0.2f, h}, {w * 0.2f, h - 0.3f}, {w * 0.6f, h - 0.3f}, {w * 0.6f, h}, {w, h}, {w, 0.f}},
                   rgb(86, 92, 110));
        silhouette(c, u, foot - h * 0.55f / kTall, {{-0.09f, 0.f}, {-0.09f, 0.4f}, {0.f, 0.5f}, {0.09f, 0.4f}, {0.09f, 0.f}}, rgb(250, 210, 120));
    }
    paintEach(c, ridge([b](float u) { return 0.63f + 0.03f * peaks(u, 11, b) + waves(u, b, {{2.f, 0.025f}}); }, rgb(132, 140, 150), rgb(96, 100, 112)));
    return c;
}

std::uint32_t nameHash(const char* name) {
    std::uint32_t h = 2166136261u;  // FNV-1a, the same on every platform
    // The cast stops bytes above 127 from being sign-extended where char is signed, which would
    // change the hash. The product wraps at 32 bits by design.
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

// The name goes into both the file name and the seed, so renaming a theme also changes its
// picture.
struct Theme {
    const char* name;
    PaintCanvas (*paint)(std::mt19937&);
};
}  // namespace

bool generateBackgrounds(const ArtContext& context) {
    const Theme themes[] = {{"dirt", dirt}, {"grass", grass}, {"planet", planet}, {"sand", sand}, {"snow", snow}, {"stone", stone}};
    bool ok = true;
    for (const Theme& t : themes) {
        // Each picture has its own stream, so redrawing one theme leaves the others alone.
        std::mt19937 rng(context.seed + static_cast<std::uint32_t>(nameHash(t.name)));
        // The save stands before && so a failed picture still lets the remaining themes be
        // painted; the result only remembers the failure.
        ok = saveInto(t.paint(rng), context.resources, "world", std::string("bg_") + t.name) && ok;
    }
    return ok;
}
