#include "ArtKinds.h"
#include "PixelPaint.h"
#include "Shapes.h"

// The share button's icon: three linked dots, the sign phones use for sharing, in white so the
// button's own colour shows around it.
bool generateShareIcon(const ArtContext& context) {
    PaintCanvas c(256);
    const qv::Color white = qv::Color::white();
    const shapes::Point a{0.7f, 0.24f}, b{0.28f, 0.5f}, d{0.7f, 0.76f};
    c.fill(shapes::band(a, b, 0.07f), white);
    c.fill(shapes::band(b, d, 0.07f), white);
    for (shapes::Point p : {a, b, d}) c.fill(shapes::circle(p.first, p.second, 0.13f), white);
    return saveInto(c, context.resources, "share", "ShareIcon");
}
