/*
 * Paints eighteen small props, each by its own function on a fresh transparent cell, then copies
 * the cells into one atlas and writes a PNG and a JSON list of sprite rectangles beside it. A
 * table pairs each sprite name with its painter, and its order decides the cell. Painters work in
 * unit coordinates with v downwards, so the ground is v = 1 and a height h ends at 1 − h. They
 * paint from back to front: a shadow or glow first, then bodies, then highlights and details, so
 * reordering fills changes what is hidden.
 */
#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

// The props that stand on each theme's ground, in one atlas (world/props): three per theme,
// named "<theme>_<kind>". Each is drawn in a square cell with its foot at the bottom centre
// (the sprite's pivot), so it stands on a surface at the height it is placed.
namespace {
constexpr int kCell = 128;
// The atlas is square, so this sets its height too: 5 × 5 cells hold 25 props. The table has 18,
// which fill four rows; beyond 25 the copy would write outside the pixel array, as set() checks no
// range.
constexpr int kColumns = 5;

using shapes::band;
using shapes::circle;
using shapes::polygon;
using shapes::rect;

qv::Color rgb(int r, int g, int b, int a = 255) { return qv::Color::bytes(r, g, b, a); }
const qv::Color kOutline = rgb(40, 30, 30, 110);

// A soft shadow under the foot keeps a prop from floating.
void footShadow(PaintCanvas& c, float halfWidth) {
    // A flat ellipse whose alpha falls from 0.25 at the centre to nothing at the rim. It reaches v
    // = 1.015, so the cell's bottom edge trims it slightly. Painters call this before anything
    // else, or the shadow would darken the prop itself.
    paintEach(c, [halfWidth](float u, float v) {
        float du = (u - 0.5f) / halfWidth, dv = (v - 0.985f) / 0.03f;
        float d = du * du + dv * dv;
        return d < 1.f ? qv::Color{0.f, 0.f, 0.f, 0.25f * (1.f - d)} : qv::Color::clear();
    });
}

void flower(PaintCanvas& c) {
    footShadow(c, 0.25f);
    for (auto [x, h, col] : {std::tuple{0.38f, 0.5f, rgb(255, 110, 150)}, std::tuple{0.6f, 0.62f, rgb(255, 210, 70)},
                             std::tuple{0.5f, 0.38f, rgb(170, 120, 255)}}) {
        // All three stems leave the same foot and end at their own height: h = 0.62 puts the
        // blossom at v = 0.38.
        float top = 1.f - h;
        c.fill(band({0.5f, 1.f}, {x, top}, 0.035f), rgb(60, 150, 50));
        c.fill(polygon({{x, top + 0.2f}, {x + 0.12f, top + 0.12f}, {x + 0.02f, top + 0.26f}}), rgb(90, 190, 70));
        for (int k = 0; k < 5; ++k) {
            // Five steps of 1.2566 radians make a full turn, so the petals are evenly spaced.
            float a = k * 1.2566f;
            c.fill(circle(x + 0.07f * std::sin(a), top + 0.07f * std::cos(a), 0.055f), col);
        }
        // The petals stop 0.015 short of the middle; this disc closes that hole and covers their
        // inner ends.
        c.fill(circle(x, top, 0.04f), rgb(255, 240, 180));
    }
}

void bush(PaintCanvas& c) {
    footShadow(c, 0.42f);
    for (auto [x, y, r] : {std::tuple{0.3f, 0.78f, 0.2f}, std::tuple{0.7f, 0.78f, 0.2f}, std::tuple{0.5f, 0.66f, 0.26f}}) {
        // The dark disc is 0.02 larger than the green one above it, which leaves a thin rim. The
        // big middle ball comes last, so it covers the rims of the side balls where they overlap.
        c.fill(circle(x, y, r + 0.02f), rgb(30, 90, 40));
        c.fill(circle(x, y, r), rgb(70, 170, 70));
        c.fill(circle(x - r * 0.3f, y - r * 0.35f, r * 0.45f), rgb(120, 210, 100));
    }
    // The green balls end at v = 0.98 or higher, so this strip carries the foliage down to the
    // ground.
    c.fill(rect(0.12f, 0.9f, 0.88f, 1.f), rgb(70, 170, 70));
    for (auto [x, y] : {std::pair{0.36f, 0.7f}, std::pair{0.6f, 0.6f}, std::pair{0.72f, 0.82f}}) c.fill(circle(x, y, 0.035f), rgb(230, 50, 70));
}

void tuft(PaintCanvas& c) {
    footShadow(c, 0.3f);
    for (int k = 0; k < 7; ++k) {
        // Heights cycle through 0.3, 0.54 and 0.42 as k * 5 % 3 gives 0, 2, 1, which looks uneven
        // yet comes out the same on each run. Blades lean away from the upright middle one, k = 3.
        float x = 0.28f + 0.075f * k, lean = (k - 3) * 0.05f, h = 0.3f + 0.12f * ((k * 5) % 3);
        c.fill(polygon({{x - 0.04f, 1.f}, {x + lean, 1.f - h}, {x + 0.04f, 1.f}}), k % 2 ? rgb(80, 180, 60) : rgb(120, 210, 80));
    }
}

void mushroom(PaintCanvas& c) {
    footShadow(c, 0.3f);
    c.fill(polygon({{0.42f, 1.f}, {0.44f, 0.6f}, {0.56f, 0.6f}, {0.58f, 1.f}}), rgb(245, 232, 210));
    // Cutting the disc at v = 0.62 leaves a dome with a flat underside; the lighter, smaller disc
    // below is cut higher, at 0.5, as a highlight on the crown.
    c.fill(shapes::intersect(circle(0.5f, 0.66f, 0.3f), rect(0.f, 0.f, 1.f, 0.62f)), rgb(200, 50, 40));
    c.fill(shapes::intersect(circle(0.46f, 0.66f, 0.24f), rect(0.f, 0.f, 1.f, 0.5f)), rgb(230, 80, 60));
    for (auto [x, y, r] : {std::tuple{0.4f, 0.48f, 0.04f}, std::tuple{0.58f, 0.44f, 0.05f}, std::tuple{0.66f, 0.56f, 0.03f},
                           std::tuple{0.3f, 0.57f, 0.03f}})
        c.fill(circle(x, y, r), rgb(255, 245, 230));
}

void stump(PaintCanvas& c) {
    footShadow(c, 0.38f);
    c.fill(polygon({{0.18f, 1.f}, {0.28f, 0.9f}, {0.3f, 0.52f}, {0.7f, 0.52f}, {0.72f, 0.9f}, {0.82f, 1.f}}), rgb(110, 66, 40));
    c.fill(rect(0.34f, 0.56f, 0.4f, 0.95f), rgb(90, 52, 32));
    c.fill(rect(0.56f, 0.6f, 0.61f, 0.95f), rgb(90, 52, 32));
    // The cut face is as wide as the trunk's top, 0.3 to 0.7, and is painted after the two bark
    // grooves so that it hides their upper ends.
    c.fill(shapes::circle(0.5f, 0.52f, 0.2f), rgb(214, 170, 110));
    c.fill(shapes::minus(circle(0.5f, 0.52f, 0.12f), circle(0.5f, 0.52f, 0.1f)), rgb(170, 120, 70));
    c.fill(circle(0.5f, 0.52f, 0.03f), rgb(170, 120, 70));
    for (auto [x, col] : {std::pair{0.22f, rgb(236, 128, 40)}, std::pair{0.76f, rgb(214, 70, 40)}})
        c.fill(polygon({{x - 0.08f, 0.98f}, {x, 0.92f}, {x + 0.08f, 0.98f}, {x, 1.f}}), col);
}

void leafRock(PaintCanvas& c) {
    footShadow(c, 0.42f);
    c.fill(polygon({{0.1f, 1.f}, {0.2f, 0.72f}, {0.42f, 0.6f}, {0.7f, 0.64f}, {0.9f, 0.84f}, {0.92f, 1.f}}), rgb(120, 100, 90));
    c.fill(polygon({{0.22f, 0.76f}, {0.42f, 0.64f}, {0.62f, 0.67f}, {0.4f, 0.72f}}), rgb(170, 150, 136));
    // The first three leaves lie at the foot and the fourth on top of the rock, so they must
    // follow the stone.
    for (auto [x, y, col] : {std::tuple{0.3f, 0.95f, rgb(236, 128, 40)}, std::tuple{0.55f, 0.97f, rgb(214, 70, 40)},
                             std::tuple{0.78f, 0.95f, rgb(250, 180, 60)}, std::tuple{0.5f, 0.66f, rgb(236, 128, 40)}})
        c.fill(polygon({{x - 0.07f, y}, {x, y - 0.05f}, {x + 0.07f, y}, {x, y + 0.03f}}), col);
}

void crystal(PaintCanvas& c) {
    // A cyan glow takes the place of the foot shadow here; it runs past the bottom of the cell and
    // is cut off there.
    paintEach(c, [](float u, float v) {
        float du = (u - 0.5f) / 0.45f, dv = (v - 0.75f) / 0.35f;
        float d = du * du + dv * dv;
        return d < 1.f ? qv::Color{0.4f, 1.f, 0.95f, 0.35f * (1.f - d)} : qv::Color::clear();
    });
    for (auto [x, h, lean] : {std::tuple{0.36f, 0.5f, -0.1f}, std::tuple{0.64f, 0.42f, 0.12f}, std::tuple{0.5f, 0.75f, 0.f}}) {
        float w = 0.09f;
        // The shoulders sit at 80% of the height and move by half the lean, the tip by all of it.
        // The first crystal stands on 0.27 to 0.45, has shoulders from 0.22 to 0.40 at v = 0.6 and
        // its tip at (0.26, 0.5).
        c.fill(polygon({{x - w, 1.f}, {x - w + lean * 0.5f, 1.f - h * 0.8f}, {x + lean, 1.f - h}, {x + w + lean * 0.5f, 1.f - h * 0.8f}, {x + w, 1.f}}),
               rgb(60, 200, 220));
        // The dark facet reuses the tip, right shoulder and right foot of the outline, so a change
        // to those points must be made in both.
        c.fill(polygon({{x - w * 0.2f, 1.f}, {x + lean, 1.f - h}, {x + w + lean * 0.5f, 1.f - h * 0.8f}, {x + w, 1.f}}), rgb(30, 140, 180));
        c.fill(band({x - w * 0.5f, 0.97f}, {x - w * 0.3f + lean * 0.6f, 1.f - h * 0.7f}, 0.02f), rgb(220, 255, 255, 200));
    }
}

void bulbPlant(PaintCanvas& c) {
    footShadow(c, 0.3f);
    for (auto [x, h] : {std::pair{0.35f, 0.55f}, std::pair{0.6f, 0.75f}, std::pair{0.74f, 0.4f}}) {
        c.fill(band({0.5f, 1.f}, {x, 1.f - h}, 0.04f), rgb(120, 60, 160));
        paintEach(c, [x = x, h = h](float u, float v) {  // copies: clang 14 cannot capture a binding
            float du = u - x, dv = v - (1.f - h);
            // The glow fades linearly to nothing at 0.13, a little over twice the bulb's radius.
            // It is painted before its bulb, which keeps the bulb's own colours clear.
            float d = std::sqrt(du * du + dv * dv) / 0.13f;
            return d < 1.f ? qv::Color{1.f, 0.5f, 0.9f, 0.5f * (1.f - d)} : qv::Color::clear();
        });
        c.fill(circle(x, 1.f - h, 0.06f), rgb(255, 140, 230));
        c.fill(circle(x - 0.02f, 1.f - h - 0.02f, 0.02f), rgb(255, 230, 250));
    }
}

void alienRock(PaintCanvas& c) {
    footShadow(c, 0.4f);
    c.fill(polygon({{0.12f, 1.f}, {0.2f, 0.7f}, {0.5f, 0.56f}, {0.8f, 0.68f}, {0.88f, 1.f}}), rgb(70, 80, 130));
    c.fill(polygon({{0.22f, 0.74f}, {0.5f, 0.6f}, {0.7f, 0.66f}, {0.45f, 0.7f}}), rgb(110, 120, 180));
    for (auto [x, y] : {std::pair{0.4f, 0.82f}, std::pair{0.62f, 0.78f}, std::pair{0.52f, 0.9f}}) {
        c.fill(circle(x, y, 0.045f), rgb(90, 255, 200));
        c.fill(circle(x, y, 0.02f), rgb(230, 255, 245));
    }
}

void saguaro(PaintCanvas& c) {
    footShadow(c, 0.25f);
    const qv::Color green = rgb(70, 160, 80), dark = rgb(40, 110, 60);
    // Only the second end point gets a rounding disc, so each limb must start on or inside another
    // part, or at the ground, and end at its free tip or elbow.
    auto limb = [&](float x0, float y0, float x1, float y1, float w) {
        c.fill(band({x0, y0}, {x1, y1}, w), green);
        c.fill(circle(x1, y1, w * 0.5f), green);
    };
    limb(0.5f, 1.f, 0.5f, 0.12f, 0.16f);
    limb(0.42f, 0.6f, 0.24f, 0.6f, 0.1f);
    limb(0.26f, 0.62f, 0.26f, 0.38f, 0.1f);
    limb(0.58f, 0.5f, 0.76f, 0.5f, 0.1f);
    limb(0.74f, 0.52f, 0.74f, 0.26f, 0.1f);
    for (float x : {0.47f, 0.53f}) c.fill(band({x, 0.98f}, {x, 0.16f}, 0.012f), dark);
    c.fill(circle(0.5f, 0.12f, 0.035f), rgb(255, 120, 150));
}

void barrelCactus(PaintCanvas& c) {
    footShadow(c, 0.32f);
    c.fill(circle(0.5f, 0.76f, 0.27f), rgb(60, 150, 80));
    for (float x : {0.38f, 0.5f, 0.62f}) c.fill(band({x, 0.98f}, {x, 0.52f}, 0.015f), rgb(40, 110, 60));
    // Squares off the ball into a broad foot and covers the lower ends of the ribs, so it has to
    // come after them.
    c.fill(rect(0.2f, 0.92f, 0.8f, 1.f), rgb(60, 150, 80));
    for (int k = 0; k < 5; ++k) c.fill(circle(0.5f + 0.06f * std::sin(k * 1.2566f), 0.5f + 0.06f * std::cos(k * 1.2566f), 0.045f), rgb(255, 200, 60));
    c.fill(circle(0.5f, 0.5f, 0.035f), rgb(255, 110, 80));
}

void desertRock(PaintCanvas& c) {
    footShadow(c, 0.42f);
    c.fill(polygon({{0.1f, 1.f}, {0.16f, 0.7f}, {0.34f, 0.5f}, {0.62f, 0.54f}, {0.84f, 0.74f}, {0.9f, 1.f}}), rgb(196, 120, 76));
    c.fill(polygon({{0.2f, 0.72f}, {0.34f, 0.55f}, {0.58f, 0.58f}, {0.36f, 0.64f}}), rgb(236, 170, 110));
    c.fill(rect(0.1f, 0.84f, 0.9f, 0.87f), rgb(160, 90, 60));
}

void pineTree(PaintCanvas& c) {
    footShadow(c, 0.3f);
    c.fill(rect(0.45f, 0.82f, 0.55f, 1.f), rgb(100, 64, 40));
    // Tiers go from the lowest to the highest, each overlapping the one beneath: the second ends
    // at v = 0.62, below the first one's tip at 0.45.
    for (auto [top, bottom, w] : {std::tuple{0.45f, 0.86f, 0.4f}, std::tuple{0.25f, 0.62f, 0.3f}, std::tuple{0.04f, 0.4f, 0.2f}}) {
        c.fill(polygon({{0.5f - w, bottom}, {0.5f, top}, {0.5f + w, bottom}}), rgb(40, 110, 90));
        // Snow covers the upper half of the tier. A tier is half its full width there, and the
        // snow takes 0.55 of it, so it hangs slightly over the sides; the uneven points form its
        // ragged lower edge.
        c.fill(polygon({{0.5f - w * 0.55f, top + (bottom - top) * 0.5f}, {0.5f, top}, {0.5f + w * 0.55f, top + (bottom - top) * 0.5f},
                        {0.5f + w * 0.2f, top + (bottom - top) * 0.42f}, {0.5f, top + (bottom - top) * 0.5f}, {0.5f - w * 0.25f, top + (bottom - top) * 0.4f}}),
               rgb(250, 252, 255));
        c.fill(polygon({{0.5f - w, bottom}, {0.5f + w, bottom}, {0.5f + w * 0.7f, bottom - 0.03f}, {0.5f - w * 0.7f, bottom - 0.03f}}), rgb(236, 244, 255));
    }
}

void snowman(PaintCanvas& c) {
    footShadow(c, 0.3f);
    const qv::Color white = rgb(250, 252, 255), shade = rgb(200, 216, 236);
    c.fill(circle(0.5f, 0.8f, 0.2f), shade);
    // The white disc is smaller and shifted up and left, which leaves a crescent of shade at the
    // lower right; the head does the same.
    c.fill(circle(0.48f, 0.78f, 0.18f), white);
    c.fill(circle(0.5f, 0.46f, 0.15f), shade);
    c.fill(circle(0.485f, 0.45f, 0.135f), white);
    c.fill(rect(0.36f, 0.28f, 0.64f, 0.31f), rgb(40, 40, 50));
    c.fill(rect(0.41f, 0.14f, 0.59f, 0.29f), rgb(40, 40, 50));
    c.fill(rect(0.41f, 0.25f, 0.59f, 0.28f), rgb(200, 40, 50));
    for (float x : {0.44f, 0.54f}) c.fill(circle(x, 0.42f, 0.018f), rgb(30, 30, 40));
    c.fill(polygon({{0.49f, 0.46f}, {0.62f, 0.48f}, {0.49f, 0.5f}}), rgb(250, 140, 40));
    // The scarf comes after both balls because it hides the seam where they meet, near v = 0.6.
    c.fill(band({0.36f, 0.58f}, {0.64f, 0.58f}, 0.05f), rgb(200, 40, 50));
    c.fill(band({0.58f, 0.58f}, {0.62f, 0.7f}, 0.05f), rgb(200, 40, 50));
    for (float y : {0.7f, 0.8f}) c.fill(circle(0.49f, y, 0.02f), rgb(30, 30, 40));
}

void iceShard(PaintCanvas& c) {
    paintEach(c, [](float u, float v) {
        float du = (u - 0.5f) / 0.4f, dv = (v - 0.8f) / 0.3f;
        float d = du * du + dv * dv;
        return d < 1.f ? qv::Color{0.8f, 0.95f, 1.f, 0.4f * (1.f - d)} : qv::Color::clear();
    });
    for (auto [x, h, lean] : {std::tuple{0.38f, 0.45f, -0.12f}, std::tuple{0.6f, 0.6f, 0.08f}}) {
        c.fill(polygon({{x - 0.1f, 1.f}, {x + lean, 1.f - h}, {x + 0.1f, 1.f}}), rgb(170, 220, 250));
        // The darker half shares the tip and right corner with the shard and starts at the middle
        // of its base, giving a lit and a shaded side.
        c.fill(polygon({{x, 1.f}, {x + lean, 1.f - h}, {x + 0.1f, 1.f}}), rgb(120, 180, 230));
    }
}

void column(PaintCanvas& c) {
    footShadow(c, 0.3f);
    c.fill(rect(0.26f, 0.9f, 0.74f, 1.f), rgb(150, 152, 160));
    c.fill(polygon({{0.34f, 0.9f}, {0.34f, 0.3f}, {0.44f, 0.24f}, {0.52f, 0.32f}, {0.6f, 0.22f}, {0.66f, 0.28f}, {0.66f, 0.9f}}), rgb(186, 188, 196));
    // The flutes start at 0.34, just under the deepest notch of the broken top at 0.32, so none
    // shows above the stone.
    for (float x : {0.42f, 0.5f, 0.58f}) c.fill(rect(x - 0.012f, 0.34f, x + 0.012f, 0.88f), rgb(140, 142, 152));
    c.fill(polygon({{0.34f, 0.9f}, {0.34f, 0.62f}, {0.42f, 0.7f}, {0.4f, 0.9f}}), rgb(90, 150, 80));
}

void boulder(PaintCanvas& c) {
    footShadow(c, 0.44f);
    c.fill(polygon({{0.08f, 1.f}, {0.14f, 0.7f}, {0.36f, 0.5f}, {0.66f, 0.52f}, {0.88f, 0.72f}, {0.92f, 1.f}}), rgb(116, 120, 130));
    c.fill(polygon({{0.2f, 0.7f}, {0.36f, 0.55f}, {0.6f, 0.56f}, {0.38f, 0.64f}}), rgb(168, 172, 180));
    // The moss repeats two corner points of the boulder's top edge; move them together or the moss
    // leaves the silhouette.
    c.fill(polygon({{0.36f, 0.5f}, {0.66f, 0.52f}, {0.74f, 0.58f}, {0.5f, 0.6f}, {0.3f, 0.56f}}), rgb(90, 150, 80));
    c.fill(band({0.55f, 0.7f}, {0.7f, 0.9f}, 0.012f), rgb(70, 72, 80));
}

void torch(PaintCanvas& c) {
    footShadow(c, 0.2f);
    paintEach(c, [](float u, float v) {
        float du = u - 0.5f, dv = v - 0.22f;
        // Squaring the falloff keeps the light close to the flame: halfway out the alpha is about
        // 0.11, where a linear fade would give 0.22.
        float d = std::sqrt(du * du + dv * dv) / 0.25f;
        return d < 1.f ? qv::Color{1.f, 0.75f, 0.3f, 0.45f * (1.f - d) * (1.f - d)} : qv::Color::clear();
    });
    c.fill(rect(0.46f, 0.34f, 0.54f, 1.f), rgb(90, 70, 56));
    c.fill(polygon({{0.38f, 0.3f}, {0.62f, 0.3f}, {0.56f, 0.4f}, {0.44f, 0.4f}}), rgb(120, 122, 130));
    // Both flames rise from v = 0.3, the rim of the bowl, with the pale core painted over the
    // orange.
    c.fill(polygon({{0.41f, 0.3f}, {0.44f, 0.18f}, {0.5f, 0.08f}, {0.56f, 0.18f}, {0.59f, 0.3f}}), rgb(250, 140, 40));
    c.fill(polygon({{0.45f, 0.3f}, {0.5f, 0.16f}, {0.55f, 0.3f}}), rgb(255, 230, 120));
}

struct Prop {
    // Goes into the JSON without escaping, so it must hold no quotes or backslashes.
    const char* name;
    void (*paint)(PaintCanvas&);
};
// The position in this table picks the atlas cell, so inserting an entry moves those after it; the
// JSON is written from the same loop and follows.
const Prop kProps[] = {
    {"dirt_mushroom", mushroom}, {"dirt_stump", stump},         {"dirt_rock", leafRock},
    {"grass_flower", flower},    {"grass_bush", bush},          {"grass_tuft", tuft},
    {"planet_crystal", crystal}, {"planet_bulbs", bulbPlant},   {"planet_rock", alienRock},
    {"sand_saguaro", saguaro},   {"sand_barrel", barrelCactus}, {"sand_rock", desertRock},
    {"snow_pine", pineTree},     {"snow_snowman", snowman},     {"snow_ice", iceShard},
    {"stone_column", column},    {"stone_boulder", boulder},    {"stone_torch", torch},
};
}  // namespace

bool generateProps(const ArtContext& context) {
    const int count = static_cast<int>(std::size(kProps));
    const int rows = (count + kColumns - 1) / kColumns;
    PaintCanvas atlas(kColumns * kCell);
    std::string sprites;
    for (int i = 0; i < count; ++i) {
        // A new clear canvas for each prop keeps paint that reaches past the edges out of the
        // neighbouring cells.
        PaintCanvas cell(kCell);
        kProps[i].paint(cell);
        // Cells fill row by row from the top left: entry 7 lands in column 2 of row 1, at x = 256,
        // y = 128.
        int x0 = (i % kColumns) * kCell, y0 = (i / kColumns) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) atlas.set(x0 + x, y0 + y, cell.at(x, y));
        if (!sprites.empty()) sprites += ",\n";
        // The rectangle is in pixels from the top left, while the pivot is a fraction of the
        // sprite with 0 at its foot.
        sprites += "  {\"name\": \"" + std::string(kProps[i].name) + "\", \"x\": " + std::to_string(x0) + ", \"y\": " +
                   std::to_string(y0) + ", \"w\": " + std::to_string(kCell) + ", \"h\": " + std::to_string(kCell) +
                   ", \"pivot\": [0.5, 0]}";
    }
    (void)rows;
    // This has to precede the JSON, since it creates the folder and an output stream does not.
    bool ok = saveInto(atlas, context.resources, "world", "props");
    std::ofstream json(context.resources / "world" / "props.atlas.json");
    json << "{\"texture\": \"props.png\", \"pixelsPerUnit\": 100, \"sprites\": [\n" << sprites << "\n]}\n";
    // A failed open leaves the stream in a failed state, so it is caught here too. The JSON is
    // attempted even when the picture could not be saved.
    return ok && static_cast<bool>(json);
}
