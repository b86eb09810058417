/*
 * Draws a set of national flags as simple shapes on a square canvas, wraps each one onto a ball
 * and saves it as a PNG named after its country. The table pairs a name with a painter, and the
 * generator gives every painter a fresh white canvas. Painters work in coordinates from 0 to 1
 * with v growing downwards, and later fills cover earlier ones, so borders and emblems depend on
 * the order of the calls. Stripes, crosses and the Union Flag are shared helpers. Nothing is
 * random, and the context's seed is not read.
 */
#include "ArtKinds.h"
#include "PaintCanvas.h"
#include "GlossyBall.h"
#include "Shapes.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <system_error>

// Every flag is drawn for a square and kept inside the inscribed circle, because the jelly
// wears it as a ball: emblems stay near the middle, corners may be lost.
namespace {
using qv::Color;
using namespace shapes;

// Flat pictures are drawn at twice the saved size and wrapped onto the ball from there.
constexpr int kFlatSize = 512;
constexpr int kSavedSize = 256;

const Color kWhite = Color::bytes(255, 255, 255);
const Color kBlack = Color::bytes(20, 20, 20);
const Color kRed = Color::bytes(206, 17, 38);
const Color kNavy = Color::bytes(0, 36, 125);
const Color kBlue = Color::bytes(0, 82, 180);
const Color kGreen = Color::bytes(0, 122, 61);
const Color kYellow = Color::bytes(252, 209, 22);

// Bands of equal height from top to bottom. Naming a colour twice in a row gives a band of double
// height.
void hstripes(PaintCanvas& c, std::initializer_list<Color> colors) {
    float h = 1.f / colors.size(), v = 0.f;
    for (Color col : colors) {
        c.fill(rect(0.f, v, 1.f, v + h), col);
        v += h;
    }
}

// Bands of equal width, the first at the left edge.
void vstripes(PaintCanvas& c, std::initializer_list<Color> colors) {
    float w = 1.f / colors.size(), u = 0.f;
    for (Color col : colors) {
        c.fill(rect(u, 0.f, u + w, 1.f), col);
        u += w;
    }
}

// A cross of two bars: vertical bar [u0, u1], horizontal bar [v0, v1].
void cross(PaintCanvas& c, float u0, float u1, float v0, float v1, Color col) {
    c.fill(rect(u0, 0.f, u1, 1.f), col);
    c.fill(rect(0.f, v0, 1.f, v1), col);
}

// The Union Flag in the box (u0, v0)-(u1, v1): the red saltire is counterchanged, lying on the
// anticlockwise side of each white arm, which gives the flag its pinwheel turn.
void unionFlag(PaintCanvas& c, float u0, float v0, float u1, float v1) {
    // Maps box coordinates from 0 to 1 onto the canvas, so the same drawing serves as a whole flag
    // and as a canton.
    auto at = [&](float x, float y) { return Point{u0 + x * (u1 - u0), v0 + y * (v1 - v0)}; };
    const float h = v1 - v0;
    Shape box = rect(u0, v0, u1, v1);
    c.fill(box, Color::bytes(1, 33, 105));
    Point mid = at(0.5f, 0.5f);
    // The corners go round clockwise from the top left, so 0 and 2 share one diagonal and 1 and 3
    // the other.
    const Point corners[] = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
    // Clipping to the box matters when the flag is a canton: a diagonal band's width sticks out
    // past the corners and would stain the field around it.
    c.fill(intersect(band(corners[0], corners[2], 0.2f * h), box), kWhite);
    c.fill(intersect(band(corners[1], corners[3], 0.2f * h), box), kWhite);
    const float red = 0.0667f * h;
    for (int q = 0; q < 4; ++q) {
        Point k = corners[q];
        // Takes the direction from the middle to the corner, turns it by a quarter and scales it
        // to the width of the red. For the top-left corner of a full-size flag the offset is about
        // (-0.047, 0.047), to the lower left, which is the anticlockwise side.
        float du = k.first - mid.first, dv = k.second - mid.second;
        float len = std::sqrt(du * du + dv * dv);
        float nu = dv / len * red, nv = -du / len * red;
        Shape arm = polygon({mid, k, {k.first + nu, k.second + nv}, {mid.first + nu, mid.second + nv}});
        // Each red arm is cut to its own quarter, so the shifted strip neither leaves the box nor
        // runs past the middle into the next quarter.
        Shape quadrant = rect(std::min(mid.first, k.first), std::min(mid.second, k.second),
                              std::max(mid.first, k.first), std::max(mid.second, k.second));
        c.fill(intersect(arm, quadrant), Color::bytes(200, 16, 46));
    }
    // Both are half widths: the white cross is a third of the height wide and the red one a fifth.
    const float white = 0.333f * h / 2.f, rc = 0.2f * h / 2.f;
    c.fill(rect(mid.first - white, v0, mid.first + white, v1), kWhite);
    c.fill(rect(u0, mid.second - white, u1, mid.second + white), kWhite);
    // Both red bars follow both white ones. Drawn in pairs, the horizontal white bar would cut
    // through the vertical red one.
    c.fill(rect(mid.first - rc, v0, mid.first + rc, v1), Color::bytes(200, 16, 46));
    c.fill(rect(u0, mid.second - rc, u1, mid.second + rc), Color::bytes(200, 16, 46));
}

// A bar of a trigram: centred at `centre`, lying across the direction `radial`.
void trigramBar(PaintCanvas& c, Point centre, Point radial, bool broken) {
    const float half = 0.06f, thick = 0.026f, gap = 0.012f;
    // A quarter turn of the radial direction. It keeps the length, so radial must be a unit vector
    // or the bar grows or shrinks with it.
    Point across{-radial.second, radial.first};
    auto along = [&](float t) { return Point{centre.first + across.first * t, centre.second + across.second * t}; };
    if (broken) {
        // Two pieces from 0.06 to 0.012 on each side of the centre leave a gap of 0.024 between
        // them.
        c.fill(band(along(-half), along(-gap), thick), kBlack);
        c.fill(band(along(gap), along(half), thick), kBlack);
    } else {
        c.fill(band(along(-half), along(half), thick), kBlack);
    }
}

void southKorea(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), kWhite);
    const float R = 0.2f;
    // The sine and cosine of 45 degrees, so (a, a) is a unit vector along the diagonal.
    const float a = 0.70710678f;
    const Color red = Color::bytes(205, 46, 58), blue = Color::bytes(0, 71, 160);
    // The axis runs from the top-left trigram to the bottom-right one; red above it, and each
    // colour swells into a small circle at its own end of the axis.
    Shape red_half = leftOf(circle(0.5f, 0.5f, R), {0.5f - a, 0.5f - a}, {0.5f + a, 0.5f + a});
    // The order builds the swirl: a full blue disc, the red half over it, then the small circles.
    // Those have half the radius and sit 0.1 from the centre, so each touches both the centre and
    // the rim and bends the straight dividing line into an S.
    c.fill(circle(0.5f, 0.5f, R), blue);
    c.fill(red_half, red);
    c.fill(circle(0.5f - a * R / 2, 0.5f - a * R / 2, R / 2), red);
    c.fill(circle(0.5f + a * R / 2, 0.5f + a * R / 2, R / 2), blue);
    // Geon (three solid) top left, gon (three broken) bottom right, gam (broken, solid, broken)
    // top right, ri (solid, broken, solid) bottom left.
    struct Trigram {
        // du and dv point from the flag's centre to the trigram. A true entry in bars is a broken
        // bar, and the first entry is the innermost.
        float du, dv;
        bool bars[3];
    };
    const Trigram trigrams[] = {{-a, -a, {false, false, false}},
                                {a, a, {true, true, true}},
                                {a, -a, {true, false, true}},
                                {-a, a, {false, true, false}}};
    for (const Trigram& t : trigrams) {
        for (int b = 0; b < 3; ++b) {
            // The bars lie at 0.3, 0.342 and 0.384 from the centre. Even the ends of the outermost
            // one are about 0.39 away, inside the inscribed circle of radius 0.5.
            float d = 0.3f + 0.042f * b;
            trigramBar(c, {0.5f + t.du * d, 0.5f + t.dv * d}, {t.du, t.dv}, t.bars[b]);
        }
    }
}

void japan(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), kWhite);
    c.fill(circle(0.5f, 0.5f, 0.28f), Color::bytes(188, 0, 45));
}

void canada(PaintCanvas& c) {
    const Color red = Color::bytes(216, 6, 33);
    c.fill(rect(0, 0, 1, 1), kWhite);
    c.fill(rect(0, 0, 0.2f, 1), red);
    c.fill(rect(0.8f, 0, 1, 1), red);
    // The maple leaf, right half from the top point down to the stem, in leaf units (y up).
    const Point half[] = {{0.00f, 1.00f}, {0.13f, 0.76f}, {0.27f, 0.83f}, {0.21f, 0.38f}, {0.46f, 0.66f},
                          {0.52f, 0.52f}, {0.76f, 0.57f}, {0.68f, 0.32f}, {0.80f, 0.25f}, {0.43f, -0.04f},
                          {0.49f, -0.18f}, {0.05f, -0.13f}, {0.06f, -0.52f}};
    std::vector<Point> leaf;
    const float s = 0.27f, cu = 0.5f, cv = 0.54f;
    // v grows downwards, so the leaf's y is subtracted. With this scale the leaf spans v from 0.27
    // at the tip to about 0.68 at the stem.
    for (const Point& p : half) leaf.emplace_back(cu + p.first * s, cv - p.second * s);
    // The mirrored half is added from the stem back up to the tip, so the points form one
    // continuous outline. Going forwards would make it cross itself. The index is signed because
    // the loop ends below zero.
    for (int i = static_cast<int>(std::size(half)) - 1; i >= 0; --i)
        leaf.emplace_back(cu - half[i].first * s, cv - half[i].second * s);
    c.fill(polygon(std::move(leaf)), red);
}

void unitedStates(PaintCanvas& c) {
    const Color red = Color::bytes(178, 34, 52), blue = Color::bytes(60, 59, 110);
    // Even stripes are red, which gives seven red and six white with red at both edges. The canton
    // is seven stripes high, so its lower edge meets a stripe's edge.
    for (int i = 0; i < 13; ++i) c.fill(rect(0, i / 13.f, 1, (i + 1) / 13.f), i % 2 == 0 ? red : kWhite);
    const float cw = 0.5f, ch = 7.f / 13.f;
    c.fill(rect(0, 0, cw, ch), blue);
    for (int row = 0; row < 9; ++row) {
        // Five rows of six and four rows of five make 50 stars. Columns are twelfths of the
        // canton: even rows use 1, 3 up to 11 and odd rows 2, 4 up to 10, so the rows interlock.
        int count = row % 2 == 0 ? 6 : 5;
        for (int k = 0; k < count; ++k) {
            float u = (row % 2 == 0 ? 2 * k + 1 : 2 * k + 2) * cw / 12.f;
            c.fill(star(u, (row + 1) * ch / 10.f, 0.024f), kWhite);
        }
    }
}

void unitedKingdom(PaintCanvas& c) { unionFlag(c, 0, 0, 1, 1); }

void australia(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(1, 33, 105));
    unionFlag(c, 0, 0, 0.5f, 0.5f);
    c.fill(star(0.25f, 0.75f, 0.11f, 0.f, 7, 0.45f), kWhite);
    // This local array hides the helper function of the same name inside this painter.
    const Point cross[] = {{0.76f, 0.18f}, {0.60f, 0.44f}, {0.88f, 0.38f}, {0.74f, 0.78f}};
    for (Point p : cross) c.fill(star(p.first, p.second, 0.055f, 0.f, 7, 0.45f), kWhite);
    // The smallest star leaves out the seven points and the inner ratio given for the others, and
    // so takes the defaults of star.
    c.fill(star(0.80f, 0.55f, 0.03f), kWhite);
}

void france(PaintCanvas& c) { vstripes(c, {Color::bytes(0, 35, 149), kWhite, Color::bytes(237, 41, 57)}); }
void germany(PaintCanvas& c) { hstripes(c, {kBlack, Color::bytes(221, 0, 0), Color::bytes(255, 206, 0)}); }
void italy(PaintCanvas& c) { vstripes(c, {Color::bytes(0, 146, 70), kWhite, Color::bytes(206, 43, 55)}); }
void ireland(PaintCanvas& c) { vstripes(c, {Color::bytes(22, 155, 98), kWhite, Color::bytes(255, 136, 62)}); }
void belgium(PaintCanvas& c) { vstripes(c, {kBlack, Color::bytes(253, 218, 36), Color::bytes(239, 51, 64)}); }
void nigeria(PaintCanvas& c) { vstripes(c, {Color::bytes(0, 135, 81), kWhite, Color::bytes(0, 135, 81)}); }
void netherlands(PaintCanvas& c) { hstripes(c, {Color::bytes(174, 28, 40), kWhite, Color::bytes(33, 70, 139)}); }
void austria(PaintCanvas& c) { hstripes(c, {Color::bytes(200, 16, 46), kWhite, Color::bytes(200, 16, 46)}); }
void poland(PaintCanvas& c) { hstripes(c, {kWhite, Color::bytes(220, 20, 60)}); }
void ukraine(PaintCanvas& c) { hstripes(c, {Color::bytes(0, 87, 183), Color::bytes(255, 215, 0)}); }
void russia(PaintCanvas& c) { hstripes(c, {kWhite, Color::bytes(0, 57, 166), Color::bytes(213, 43, 30)}); }

void thailand(PaintCanvas& c) {
    const Color red = Color::bytes(165, 25, 49), blue = Color::bytes(45, 42, 74);
    // Six equal bands with blue named twice, which makes the middle band twice as high as each of
    // the others.
    hstripes(c, {red, kWhite, blue, blue, kWhite, red});
}

void colombia(PaintCanvas& c) {
    // The yellow takes half the height and the other two a quarter each, so the equal-band helper
    // does not fit.
    c.fill(rect(0, 0, 1, 0.5f), kYellow);
    c.fill(rect(0, 0.5f, 1, 0.75f), Color::bytes(0, 56, 147));
    c.fill(rect(0, 0.75f, 1, 1), kRed);
}

void spain(PaintCanvas& c) {
    const Color red = Color::bytes(170, 21, 27), gold = Color::bytes(241, 191, 0);
    c.fill(rect(0, 0, 1, 1), red);
    c.fill(rect(0, 0.25f, 1, 0.75f), gold);
    // The arms, simplified: a quartered shield under a crown between two pillars, towards the hoist.
    const Color silver = Color::bytes(225, 225, 225), crown = Color::bytes(200, 140, 0);
    // The pillars stand just outside the shield, which spans u from 0.31 to 0.45. Each ribbon is
    // 0.008 wider than its pillar on both sides, so it shows as a wrap.
    for (float u : {0.255f, 0.465f}) {
        c.fill(rect(u, 0.39f, u + 0.04f, 0.63f), silver);
        c.fill(rect(u - 0.008f, 0.47f, u + 0.048f, 0.50f), red);
    }
    Shape shield = polygon({{0.31f, 0.39f}, {0.45f, 0.39f}, {0.45f, 0.55f}, {0.38f, 0.63f}, {0.31f, 0.55f}});
    // The full shield is filled first and a slightly smaller one laid over it, which leaves a thin
    // rim in the crown's colour.
    c.fill(shield, crown);
    Shape inner = polygon({{0.32f, 0.40f}, {0.44f, 0.40f}, {0.44f, 0.545f}, {0.38f, 0.615f}, {0.32f, 0.545f}});
    c.fill(inner, red);
    // Silver goes on the upper right and lower left quarters; the other two stay red. Intersecting
    // with the inner shield trims the lower quarter to the slanted foot.
    c.fill(intersect(inner, rect(0.38f, 0.40f, 0.44f, 0.50f)), silver);
    c.fill(intersect(inner, rect(0.32f, 0.50f, 0.38f, 0.62f)), silver);
    c.fill(polygon({{0.31f, 0.38f}, {0.32f, 0.32f}, {0.35f, 0.35f}, {0.38f, 0.31f}, {0.41f, 0.35f}, {0.44f, 0.32f},
                    {0.45f, 0.38f}}),
           crown);
}

void sweden(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(0, 106, 167));
    // The helper takes both u limits and then both v limits, unlike rect, which takes one corner
    // and then the other. The vertical bar is left of the middle, towards the hoist.
    cross(c, 0.32f, 0.47f, 0.42f, 0.58f, Color::bytes(254, 204, 0));
}

void denmark(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(200, 16, 46));
    cross(c, 0.33f, 0.46f, 0.43f, 0.57f, kWhite);
}

void finland(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), kWhite);
    cross(c, 0.30f, 0.47f, 0.41f, 0.59f, Color::bytes(0, 47, 108));
}

// The Nordic cross with a border, as Norway and Iceland fly it in opposite colours.
void borderedCross(PaintCanvas& c, Color field, Color border, Color inner) {
    // Field, wide cross and narrow cross have to come in this order. The inner bars are 0.05
    // narrower on every side, and that margin is the visible border.
    c.fill(rect(0, 0, 1, 1), field);
    cross(c, 0.28f, 0.50f, 0.39f, 0.61f, border);
    cross(c, 0.33f, 0.45f, 0.44f, 0.56f, inner);
}
void norway(PaintCanvas& c) { borderedCross(c, Color::bytes(186, 12, 47), kWhite, Color::bytes(0, 32, 91)); }
void iceland(PaintCanvas& c) { borderedCross(c, Color::bytes(2, 82, 156), kWhite, Color::bytes(220, 30, 53)); }

void switzerland(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(218, 41, 28));
    // Half width and half length: the arms are 0.2 thick and 0.62 long, and their corners stay
    // about 0.33 from the centre, inside the ball's circle.
    const float w = 0.1f, l = 0.31f;
    c.fill(rect(0.5f - w, 0.5f - l, 0.5f + w, 0.5f + l), kWhite);
    c.fill(rect(0.5f - l, 0.5f - w, 0.5f + l, 0.5f + w), kWhite);
}

void greece(PaintCanvas& c) {
    const Color blue = Color::bytes(13, 94, 175);
    for (int i = 0; i < 9; ++i) c.fill(rect(0, i / 9.f, 1, (i + 1) / 9.f), i % 2 == 0 ? blue : kWhite);
    // The canton is as high as five of the nine stripes. Its white cross is one stripe thick and
    // takes the third ninth in both directions, the middle of the five.
    const float s = 5.f / 9.f;
    c.fill(rect(0, 0, s, s), blue);
    c.fill(rect(2.f / 9.f, 0, 3.f / 9.f, s), kWhite);
    c.fill(rect(0, 2.f / 9.f, s, 3.f / 9.f), kWhite);
}

void turkey(PaintCanvas& c) {
    const Color red = Color::bytes(227, 10, 23);
    c.fill(rect(0, 0, 1, 1), red);
    // The cut-out circle is smaller and shifted right. On the left it leaves a crescent 0.11
    // thick; on the right it reaches 0.66, past the outer circle's 0.65, so the crescent is open
    // there.
    c.fill(minus(circle(0.40f, 0.5f, 0.25f), circle(0.46f, 0.5f, 0.2f)), kWhite);
    // Turned a quarter anticlockwise, so one tip points left to the crescent.
    c.fill(star(0.66f, 0.5f, 0.1f, -90.f), kWhite);
}

void china(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(238, 28, 37));
    const Color gold = Color::bytes(255, 255, 0);
    const Point big{0.28f, 0.32f};
    c.fill(star(big.first, big.second, 0.15f), gold);
    // The four small stars each point one tip at the big one.
    const Point smalls[] = {{0.52f, 0.14f}, {0.62f, 0.25f}, {0.62f, 0.40f}, {0.52f, 0.51f}};
    for (Point p : smalls) {
        // The angle is clockwise from straight up, which is why the u difference comes first and
        // the v difference is reversed. For the star at (0.52, 0.14) it is about -127 degrees,
        // down and to the left.
        float deg = std::atan2(big.first - p.first, p.second - big.second) * qv::mathf::kRadToDeg;
        c.fill(star(p.first, p.second, 0.05f, deg), gold);
    }
}

void vietnam(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(218, 37, 29));
    c.fill(star(0.5f, 0.52f, 0.3f), Color::bytes(255, 255, 0));
}

void india(PaintCanvas& c) {
    hstripes(c, {Color::bytes(255, 153, 51), kWhite, Color::bytes(19, 136, 8)});
    const Color navy = Color::bytes(0, 0, 128);
    c.fill(minus(circle(0.5f, 0.5f, 0.14f), circle(0.5f, 0.5f, 0.12f)), navy);
    c.fill(circle(0.5f, 0.5f, 0.025f), navy);
    // 24 steps of 15 degrees make a full turn. Sine for u and minus cosine for v start at the top
    // and go clockwise. The spokes end at 0.125, within the ring from 0.12 to 0.14, so no gap
    // shows.
    for (int k = 0; k < 24; ++k) {
        float a = k * 15.f * qv::mathf::kDegToRad;
        c.fill(band({0.5f, 0.5f}, {0.5f + 0.125f * std::sin(a), 0.5f - 0.125f * std::cos(a)}, 0.008f), navy);
    }
}

void argentina(PaintCanvas& c) {
    const Color sky = Color::bytes(116, 172, 223), sun = Color::bytes(246, 180, 14);
    hstripes(c, {sky, kWhite, sky});
    for (int k = 0; k < 16; ++k) {
        // a is converted to radians, and w is already in radians: it is half the angle that a
        // ray's base spans.
        float a = k * 22.5f * qv::mathf::kDegToRad, w = 0.12f;
        float len = k % 2 == 0 ? 0.15f : 0.12f;
        Point tip{0.5f + len * std::sin(a), 0.5f - len * std::cos(a)};
        Point l{0.5f + 0.06f * std::sin(a - w), 0.5f - 0.06f * std::cos(a - w)};
        Point r{0.5f + 0.06f * std::sin(a + w), 0.5f - 0.06f * std::cos(a + w)};
        c.fill(polygon({l, tip, r}), sun);
    }
    // The disc is drawn last and its radius of 0.07 covers the rays' bases at 0.06, so they seem
    // to grow from its rim.
    c.fill(circle(0.5f, 0.5f, 0.07f), sun);
}

void israel(PaintCanvas& c) {
    const Color blue = Color::bytes(0, 56, 184);
    c.fill(rect(0, 0, 1, 1), kWhite);
    c.fill(rect(0, 0.12f, 1, 0.24f), blue);
    c.fill(rect(0, 0.76f, 1, 0.88f), blue);
    // Three corners at distance r from the flag's centre, 120 degrees apart. A rotation of 0
    // points one of them up and 180 points it down.
    auto triangle = [](float r, float rot) {
        std::vector<Point> pts;
        for (int k = 0; k < 3; ++k) {
            float a = (rot + 120.f * k) * qv::mathf::kDegToRad;
            pts.emplace_back(0.5f + r * std::sin(a), 0.5f - r * std::cos(a));
        }
        return polygon(std::move(pts));
    };
    const float r = 0.2f, t = 0.028f;
    // The sides of an equilateral triangle are half as far from its centre as the corners, so
    // shrinking r by 2 t moves each side in by t. Here 0.2 becomes 0.144, and the sides go from
    // 0.1 to 0.072, an outline 0.028 thick.
    c.fill(minus(triangle(r, 0.f), triangle(r - 2 * t, 0.f)), blue);
    c.fill(minus(triangle(r, 180.f), triangle(r - 2 * t, 180.f)), blue);
}

void bangladesh(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(0, 106, 78));
    c.fill(circle(0.46f, 0.5f, 0.25f), Color::bytes(244, 42, 65));
}

void czechRepublic(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 0.5f), kWhite);
    c.fill(rect(0, 0.5f, 1, 1), Color::bytes(215, 20, 26));
    c.fill(polygon({{0, 0}, {0.55f, 0.5f}, {0, 1}}), Color::bytes(17, 69, 126));
}

void jamaica(PaintCanvas& c) {
    const Color green = Color::bytes(0, 155, 58);
    c.fill(rect(0, 0, 1, 1), kBlack);
    // Only the upper and lower triangles are painted green; the left and right ones are the black
    // ground left showing. The diagonal bands come last and cover the joints.
    c.fill(polygon({{0, 0}, {1, 0}, {0.5f, 0.5f}}), green);
    c.fill(polygon({{0, 1}, {1, 1}, {0.5f, 0.5f}}), green);
    c.fill(band({0, 0}, {1, 1}, 0.13f), Color::bytes(254, 209, 0));
    c.fill(band({1, 0}, {0, 1}, 0.13f), Color::bytes(254, 209, 0));
}

void southAfrica(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 0.5f), Color::bytes(224, 60, 49));
    c.fill(rect(0, 0.5f, 1, 1), Color::bytes(0, 20, 137));
    const Point join{0.42f, 0.5f};
    // The arms start outside the canvas so that their cut ends do not show in the corners. White
    // goes first and the narrower green over the same lines, which leaves white edges along all
    // three arms.
    c.fill(band({-0.05f, -0.05f}, join, 0.3f), kWhite);
    c.fill(band({-0.05f, 1.05f}, join, 0.3f), kWhite);
    // Starts a little left of the joint so the bar overlaps the ends of both diagonal arms.
    c.fill(rect(join.first - 0.05f, 0.34f, 1, 0.66f), kWhite);
    const Color green = Color::bytes(0, 119, 73);
    c.fill(band({-0.05f, -0.05f}, join, 0.19f), green);
    c.fill(band({-0.05f, 1.05f}, join, 0.19f), green);
    c.fill(rect(join.first - 0.05f, 0.405f, 1, 0.595f), green);
    // The triangles come after the arms. The black one is smaller than the gold one, so gold
    // remains as a stripe along its slanted sides.
    c.fill(polygon({{0, 0.1f}, {0.36f, 0.5f}, {0, 0.9f}}), Color::bytes(255, 184, 28));
    c.fill(polygon({{0, 0.2f}, {0.27f, 0.5f}, {0, 0.8f}}), kBlack);
}

void mexico(PaintCanvas& c) {
    vstripes(c, {Color::bytes(0, 104, 71), kWhite, Color::bytes(206, 17, 38)});
    // The eagle on its cactus, reduced to a brown bird over a green wreath.
    const Color brown = Color::bytes(120, 72, 30), green = Color::bytes(40, 120, 50);
    // Keeps only the part of the thin ring below v = 0.52, which gives an open wreath under the
    // bird.
    c.fill(intersect(minus(circle(0.5f, 0.5f, 0.12f), circle(0.5f, 0.5f, 0.095f)), rect(0, 0.52f, 1, 1)), green);
    c.fill(circle(0.5f, 0.47f, 0.07f), brown);
    c.fill(polygon({{0.46f, 0.44f}, {0.41f, 0.36f}, {0.5f, 0.41f}, {0.59f, 0.36f}, {0.54f, 0.44f}}), brown);
    c.fill(circle(0.53f, 0.40f, 0.022f), brown);
}

void portugal(PaintCanvas& c) {
    c.fill(rect(0, 0, 0.4f, 1), Color::bytes(0, 102, 0));
    c.fill(rect(0.4f, 0, 1, 1), Color::bytes(255, 0, 0));
    // The ring is centred on u = 0.4, the line where green meets red, so moving that line means
    // moving the ring, the shield and the dots too.
    c.fill(minus(circle(0.4f, 0.5f, 0.16f), circle(0.4f, 0.5f, 0.125f)), kYellow);
    c.fill(polygon({{0.32f, 0.40f}, {0.48f, 0.40f}, {0.48f, 0.56f}, {0.4f, 0.62f}, {0.32f, 0.56f}}), kRed);
    c.fill(polygon({{0.345f, 0.425f}, {0.455f, 0.425f}, {0.455f, 0.55f}, {0.4f, 0.59f}, {0.345f, 0.55f}}), kWhite);
    for (Point p : {Point{0.4f, 0.45f}, Point{0.37f, 0.5f}, Point{0.43f, 0.5f}, Point{0.4f, 0.5f}, Point{0.4f, 0.55f}})
        c.fill(circle(p.first, p.second, 0.011f), kNavy);
}

void chile(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 0.5f), kWhite);
    c.fill(rect(0, 0.5f, 1, 1), Color::bytes(213, 43, 30));
    c.fill(rect(0, 0, 0.45f, 0.5f), Color::bytes(0, 57, 166));
    c.fill(star(0.26f, 0.28f, 0.09f), kWhite);
}

void brazil(PaintCanvas& c) {
    c.fill(rect(0, 0, 1, 1), Color::bytes(0, 156, 59));
    c.fill(polygon({{0.07f, 0.5f}, {0.5f, 0.12f}, {0.93f, 0.5f}, {0.5f, 0.88f}}), Color::bytes(255, 223, 0));
    Shape globe = circle(0.5f, 0.5f, 0.21f);
    c.fill(globe, Color::bytes(0, 39, 118));
    // The band is a slice of a large ring centred far below the globe, cut to the globe's outline.
    // Its upper edge is highest at u = 0.36, v = 0.45, and sinks to the right.
    c.fill(intersect(minus(circle(0.36f, 1.02f, 0.57f), circle(0.36f, 1.02f, 0.53f)), globe), kWhite);
    const Point stars[] = {{0.45f, 0.6f}, {0.52f, 0.64f}, {0.58f, 0.58f}, {0.5f, 0.56f}, {0.4f, 0.55f}, {0.55f, 0.68f}};
    for (Point p : stars) c.fill(star(p.first, p.second, 0.014f), kWhite);
}

// The country text becomes the start of the file name, so it has to match the name by which the
// picture is looked up.
struct Flag {
    const char* country;
    void (*paint)(PaintCanvas&);
};

const Flag kFlags[] = {
    {"south-korea", southKorea}, {"japan", japan},           {"canada", canada},
    {"united-states", unitedStates}, {"united-kingdom", unitedKingdom}, {"australia", australia},
    {"france", france},          {"germany", germany},       {"italy", italy},
    {"spain", spain},            {"ireland", ireland},       {"belgium", belgium},
    {"netherlands", netherlands}, {"austria", austria},      {"poland", poland},
    {"ukraine", ukraine},        {"russia", russia},         {"sweden", sweden},
    {"norway", norway},          {"denmark", denmark},       {"finland", finland},
    {"iceland", iceland},        {"switzerland", switzerland}, {"greece", greece},
    {"turkey", turkey},          {"china", china},           {"vietnam", vietnam},
    {"india", india},            {"argentina", argentina},   {"israel", israel},
    {"bangladesh", bangladesh},  {"czech-republic", czechRepublic}, {"jamaica", jamaica},
    {"south-africa", southAfrica}, {"mexico", mexico},       {"portugal", portugal},
    {"chile", chile},            {"brazil", brazil},         {"nigeria", nigeria},
    {"thailand", thailand},      {"colombia", colombia},
};
}  // namespace

bool generateFlags(const ArtContext& context) {
    const std::filesystem::path dir = context.resources / "flag-png-square-xs";
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is
    // not an error. Without the folder no flag could be saved, so the function gives up at once.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "contentgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    bool ok = true;
    for (const Flag& flag : kFlags) {
        // A new canvas for every flag keeps one picture from showing through in the next. Parts a
        // painter leaves untouched stay white.
        PaintCanvas flat(kFlatSize, kWhite);
        flag.paint(flat);
        std::string file = std::string(flag.country) + "_flag-png-square-xs.png";
        // Saving comes before && so that one failed file does not skip the flags after it.
        ok = paintAsBall(flat, kSavedSize).savePng((dir / file).string()) && ok;
    }
    return ok;
}
