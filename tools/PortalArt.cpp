#include "ArtKinds.h"
#include "PixelPaint.h"

#include <cmath>

// The restart portal: a glowing ring with a swirl inside, violet at the rim and cyan at the
// heart, so the end of a level reads as a way through rather than a wall.
bool generatePortal(const ArtContext& context) {
    PaintCanvas c(256);
    paintEach(c, [](float u, float v) {
        float du = u - 0.5f, dv = v - 0.5f;
        float r = std::sqrt(du * du + dv * dv) / 0.5f;
        if (r >= 1.f) return qv::Color::clear();
        float angle = std::atan2(dv, du);
        float swirl = 0.5f + 0.5f * std::sin(angle * 3.f + r * 9.f);
        qv::Color heart = qv::Color::bytes(120, 240, 255), rim = qv::Color::bytes(150, 60, 230);
        qv::Color col = heart * (1.f - r) + rim * r;
        col = col * (0.75f + 0.25f * swirl);
        float ring = smooth(0.78f, 0.86f, r) * (1.f - smooth(0.92f, 1.f, r));
        col = col * (1.f - ring) + qv::Color::bytes(255, 230, 255) * ring;
        col.a = 1.f - smooth(0.94f, 1.f, r);
        return col;
    });
    return saveInto(c, context.resources, "world", "portal");
}
