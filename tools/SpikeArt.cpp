#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

// One red spike per tile, repeated along a hazard row: a dark outline, a lit left face and a
// shaded right face so the row reads as sharp and dangerous against any ground.
bool generateSpikes(const ArtContext& context) {
    PaintCanvas c(128);
    const shapes::Point tip{0.5f, 0.06f}, left{0.04f, 0.96f}, right{0.96f, 0.96f};
    c.fill(shapes::polygon({tip, left, right}), qv::Color::bytes(90, 10, 16));
    const shapes::Point innerTip{0.5f, 0.16f}, innerLeft{0.13f, 0.91f}, innerRight{0.87f, 0.91f};
    c.fill(shapes::polygon({innerTip, innerLeft, {0.5f, 0.91f}}), qv::Color::bytes(246, 70, 64));
    c.fill(shapes::polygon({innerTip, {0.5f, 0.91f}, innerRight}), qv::Color::bytes(196, 30, 38));
    c.fill(shapes::band({0.47f, 0.22f}, {0.3f, 0.75f}, 0.04f), {1.f, 0.85f, 0.8f, 0.7f});
    return saveInto(c, context.resources, "world", "spike");
}

// The spinning bar: a dark steel rod with a spike up and a spike down at every half tile, so
// a Tiled row reads as one long bar bristling on both sides.
bool generateSpikeBar(const ArtContext& context) {
    PaintCanvas c(128);
    for (float u : {0.25f, 0.75f}) {
        for (float dir : {-1.f, 1.f}) {
            const float base = 0.5f + dir * 0.08f, tip = 0.5f + dir * 0.46f;
            c.fill(shapes::polygon({{u - 0.2f, base}, {u, tip}, {u + 0.2f, base}}), qv::Color::bytes(90, 10, 16));
            c.fill(shapes::polygon({{u - 0.15f, base}, {u, tip - dir * 0.07f}, {u, base}}), qv::Color::bytes(246, 70, 64));
            c.fill(shapes::polygon({{u, base}, {u, tip - dir * 0.07f}, {u + 0.15f, base}}), qv::Color::bytes(196, 30, 38));
        }
    }
    c.fill(shapes::rect(0.f, 0.4f, 1.f, 0.6f), qv::Color::bytes(40, 36, 48));
    c.fill(shapes::rect(0.f, 0.43f, 1.f, 0.49f), qv::Color::bytes(120, 116, 134));
    for (float u : {0.0f, 0.5f, 1.0f}) c.fill(shapes::circle(u, 0.5f, 0.05f), qv::Color::bytes(200, 196, 210));
    return saveInto(c, context.resources, "world", "spikebar");
}
