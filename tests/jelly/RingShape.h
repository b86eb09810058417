#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <algorithm>
#include <cstddef>
#include <vector>

/// Shape measures of a jelly's ring of points (in creation order, which runs clockwise) and of
/// its drawn mesh.
namespace ring_shape {

/// Shoelace area; a healthy ring runs clockwise, so its area is negative.
inline float signedArea(const std::vector<qv::Vec2>& pts) {
    float a = 0.f;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) a += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    return a * 0.5f;
}

inline float cross(qv::Vec2 o, qv::Vec2 a, qv::Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// True when two edges of the closed ring cross (a twist that the area alone can hide).
inline bool crossesItself(const std::vector<qv::Vec2>& pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            qv::Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[j], d = pts[(j + 1) % n];
            if (cross(a, b, c) * cross(a, b, d) < 0.f && cross(c, d, a) * cross(c, d, b) < 0.f) return true;
        }
    }
    return false;
}

/// Width over height of the ring's bounding box: 1 at rest, away from 1 when squashed or stretched.
inline float aspect(const std::vector<qv::Vec2>& pts) {
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (qv::Vec2 p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return (x1 - x0) / std::max(y1 - y0, 1e-6f);
}

/// Mesh triangles whose winding has turned against the rest mesh's (the picture folded over).
inline int flippedTriangles(const std::vector<qv::Vec3>& rest, const std::vector<qv::Vec3>& now,
                            const std::vector<int>& triangles) {
    int flipped = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        auto wind = [&](const std::vector<qv::Vec3>& v) {
            return cross(v[triangles[t]].xy(), v[triangles[t + 1]].xy(), v[triangles[t + 2]].xy());
        };
        if (wind(rest) * wind(now) < 0.f) ++flipped;
    }
    return flipped;
}

}  // namespace ring_shape
