/*
 * Helpers shared by the painters: a per-pixel blend over the canvas, saving into a resource
 * folder, and an eased step for soft edges.
 */
#include "PixelPaint.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

void paintEach(PaintCanvas& canvas, const std::function<qv::Color(float u, float v)>& colorAt) {
    const int n = canvas.size();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            canvas.set(x, y, over(colorAt((x + 0.5f) / n, (y + 0.5f) / n), canvas.at(x, y)));
}

bool saveInto(const PaintCanvas& canvas, const std::filesystem::path& resources, const std::string& folder,
              const std::string& name) {
    // With an error code a failed folder is reported as false instead of thrown.
    std::error_code ec;
    std::filesystem::create_directories(resources / folder, ec);
    if (ec) {
        std::fprintf(stderr, "contentgen: cannot make %s: %s\n", (resources / folder).c_str(), ec.message().c_str());
        return false;
    }
    return canvas.savePng((resources / folder / (name + ".png")).string());
}

// The edges must differ, or this divides by zero; a quarter of the way gives about 0.16.
float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}
