#pragma once

#include "platform/math/Color.h"

#include <vector>

namespace qv {

/// Cutting convex polygons of vertices with x, y, color, u and v (DeviceVertex,
/// TiledVertex) along a line where one of those coordinates equals k. Every attribute is
/// interpolated linearly, which is exact for the flat, affine mapping the devices draw.
template <class V>
V mixVertex(const V& a, const V& b, float t) {
    auto l = [t](float p, float q) { return p + (q - p) * t; };
    return V{l(a.x, b.x), l(a.y, b.y),
             Color{l(a.color.r, b.color.r), l(a.color.g, b.color.g), l(a.color.b, b.color.b), l(a.color.a, b.color.a)},
             l(a.u, b.u), l(a.v, b.v)};
}

/// Splits poly into the part where (vertex.*coord) <= k and the part where it is >= k.
/// An edge is cut at the same point whichever way round it is walked, and exactly on the line,
/// so two polygons sharing an edge share its cut too: a rasteriser leaves no crack between them.
template <class V>
void cutPolygon(const std::vector<V>& poly, float V::*coord, float k, std::vector<V>& below, std::vector<V>& above) {
    below.clear();
    above.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const V& p = poly[i];
        const V& q = poly[(i + 1) % poly.size()];
        float cp = p.*coord - k, cq = q.*coord - k;
        if (cp <= 0.f) below.push_back(p);
        if (cp >= 0.f) above.push_back(p);
        if ((cp < 0.f && cq > 0.f) || (cp > 0.f && cq < 0.f)) {
            V m = cp < 0.f ? mixVertex(p, q, cp / (cp - cq)) : mixVertex(q, p, cq / (cq - cp));
            m.*coord = k;
            below.push_back(m);
            above.push_back(m);
        }
    }
}

}  // namespace qv
