/*
 * Builds each settings icon as a small white picture and saves it as a PNG in the resources' ui
 * folder. A table pairs a file name with a draw function; generateIcons walks it, hands each
 * function its own canvas and writes the result. The draw functions share helper shapes, so an on
 * and off pair keeps the same base figure.
 */
#include "ArtKinds.h"
#include "PaintCanvas.h"
#include "Shapes.h"

#include <cmath>
#include <numbers>

// White icons for the settings controls; the toggles tint them. Drawn on a unit square with
// a margin, so they read at the size of a thumb.
namespace {

using namespace shapes;
constexpr int kSize = 128;
const qv::Color kWhite = qv::Color::white();

Shape slash() { return band({0.2f, 0.2f}, {0.8f, 0.8f}, 0.08f); }

void note(PaintCanvas& c) {
    c.fill(circle(0.36f, 0.72f, 0.13f), kWhite);
    c.fill(band({0.475f, 0.72f}, {0.475f, 0.2f}, 0.07f), kWhite);
    c.fill(polygon({{0.44f, 0.18f}, {0.72f, 0.3f}, {0.72f, 0.42f}, {0.44f, 0.3f}}), kWhite);
}

void speaker(PaintCanvas& c) {
    c.fill(polygon({{0.14f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.62f}, {0.14f, 0.62f}}), kWhite);
}

void waves(PaintCanvas& c) {
    // Each ring is 0.07 thick, so the radii 0.16 and 0.3 leave a gap from 0.195 to 0.265 between
    // the arcs. The wedge keeps just the part of the ring to the right of the speaker.
    for (float r : {0.16f, 0.3f}) {
        Shape ring = minus(circle(0.5f, 0.5f, r + 0.035f), circle(0.5f, 0.5f, r - 0.035f));
        c.fill(intersect(ring, polygon({{0.56f, 0.5f}, {1.f, 0.08f}, {1.f, 0.92f}})), kWhite);
    }
}

void gear(PaintCanvas& c) {
    Shape body = circle(0.5f, 0.5f, 0.27f);
    for (int i = 0; i < 8; ++i) {
        float a = i * std::numbers::pi_v<float> / 4.f;
        float dx = std::cos(a), dy = std::sin(a);
        // Teeth sit 45 degrees apart and start at radius 0.2, inside the body's 0.27, so no gap
        // shows where they join.
        c.fill(band({0.5f + 0.2f * dx, 0.5f + 0.2f * dy}, {0.5f + 0.4f * dx, 0.5f + 0.4f * dy}, 0.13f), kWhite);
    }
    c.fill(body, kWhite);
    // Punch the hole through everything drawn so far.
    PaintCanvas hole(kSize);
    hole.fill(circle(0.5f, 0.5f, 0.12f), kWhite);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            qv::Color p = c.at(x, y);
            // Scaling alpha keeps the hole's edge soft: a pixel the hole covers by a quarter keeps
            // three quarters of its alpha.
            p.a *= 1.f - hole.at(x, y).a;
            c.set(x, y, p);
        }
}

// A plain function pointer, so lambdas in the table can't capture anything.
struct Icon {
    const char* file;
    void (*draw)(PaintCanvas&);
};

const Icon kIcons[] = {
    {"icon_music_on.png", [](PaintCanvas& c) { note(c); }},
    {"icon_music_off.png", [](PaintCanvas& c) { note(c); c.fill(slash(), kWhite); }},
    {"icon_sound_on.png", [](PaintCanvas& c) { speaker(c); waves(c); }},
    {"icon_sound_off.png", [](PaintCanvas& c) {
         speaker(c);
         c.fill(band({0.6f, 0.38f}, {0.84f, 0.62f}, 0.07f), kWhite);
         c.fill(band({0.6f, 0.62f}, {0.84f, 0.38f}, 0.07f), kWhite);
     }},
    {"icon_record_on.png", [](PaintCanvas& c) { c.fill(circle(0.5f, 0.5f, 0.26f), kWhite); }},
    {"icon_record_off.png", [](PaintCanvas& c) { c.fill(minus(circle(0.5f, 0.5f, 0.26f), circle(0.5f, 0.5f, 0.18f)), kWhite); }},
    {"icon_gear.png", gear},
    {"icon_close.png", [](PaintCanvas& c) {
         c.fill(band({0.24f, 0.24f}, {0.76f, 0.76f}, 0.11f), kWhite);
         c.fill(band({0.24f, 0.76f}, {0.76f, 0.24f}, 0.11f), kWhite);
     }},
};

}  // namespace

bool generateIcons(const ArtContext& context) {
    const auto folder = context.resources / "ui";
    std::filesystem::create_directories(folder);
    bool ok = true;
    for (const Icon& icon : kIcons) {
        PaintCanvas c(kSize);
        icon.draw(c);
        // The save comes before ok, so one failure doesn't stop later icons from being written.
        ok = c.savePng((folder / icon.file).string()) && ok;
    }
    return ok;
}
