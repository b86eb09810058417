#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

// One red spike per tile, repeated along a hazard row: a dark outline, a lit left face and a
// shaded right face so the row reads as sharp and dangerous against any ground.
bool generateSpikes(const ArtContext& context) {
    Canvas c(128);
    const shapes::Point tip{0.5f, 0.06f}, left{0.04f, 0.96f}, right{0.96f, 0.96f};
    c.fill(shapes::polygon({tip, left, right}), qv::Color::bytes(90, 10, 16));
    const shapes::Point innerTip{0.5f, 0.16f}, innerLeft{0.13f, 0.91f}, innerRight{0.87f, 0.91f};
    c.fill(shapes::polygon({innerTip, innerLeft, {0.5f, 0.91f}}), qv::Color::bytes(246, 70, 64));
    c.fill(shapes::polygon({innerTip, {0.5f, 0.91f}, innerRight}), qv::Color::bytes(196, 30, 38));
    c.fill(shapes::band({0.47f, 0.22f}, {0.3f, 0.75f}, 0.04f), {1.f, 0.85f, 0.8f, 0.7f});
    return saveInto(c, context.resources, "world", "spike");
}
