/*
 * Builds shapes as a bounding box plus a test telling whether a point is inside. Star and band
 * only compute corners and leave the rest to polygon. The combining functions wrap the tests of
 * the shapes they are given, so one query runs down through the nested tests. The box always
 * encloses the covered points, though it may be larger than them.
 */
#include "Shapes.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace shapes {

// The far edges are excluded, so two rectangles that share an edge never both claim a point on it.
Shape rect(float u0, float v0, float u1, float v1) {
    return {u0, v0, u1, v1, [=](float u, float v) { return u >= u0 && u < u1 && v >= v0 && v < v1; }};
}

Shape circle(float cu, float cv, float radius) {
    return {cu - radius, cv - radius, cu + radius, cv + radius, [=](float u, float v) {
                float du = u - cu, dv = v - cv;
                return du * du + dv * dv < radius * radius;
            }};
}

Shape polygon(std::vector<Point> points) {
    Shape s{1.f, 1.f, 0.f, 0.f, {}};
    for (auto [u, v] : points) {
        s.u0 = std::min(s.u0, u);
        s.v0 = std::min(s.v0, v);
        s.u1 = std::max(s.u1, u);
        s.v1 = std::max(s.v1, v);
    }
    // The points are moved away here, so the box has to be worked out first.
    s.contains = [pts = std::move(points)](float u, float v) {
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [ui, vi] = pts[i];
            auto [uj, vj] = pts[j];
            // Each edge crossed to the right of the point flips the answer. For a square from 0.2
            // to 0.8, the point (0.5, 0.5) crosses only the right edge, so it is inside. Level
            // edges fail the first comparison, which keeps the division from meeting zero.
            if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) inside = !inside;
        }
        return inside;
    };
    return s;
}

Shape star(float cu, float cv, float outerRadius, float rotationDegrees, int points, float innerRatio) {
    std::vector<Point> pts;
    for (int k = 0; k < 2 * points; ++k) {
        float r = k % 2 == 0 ? outerRadius : outerRadius * innerRatio;
        // Corners alternate outer and inner, 36 degrees apart for five points. At angle zero the
        // cosine is subtracted from cv, which puts the first point at the top.
        float a = (rotationDegrees + 180.f / points * k) * qv::mathf::kDegToRad;
        pts.emplace_back(cu + r * std::sin(a), cv - r * std::cos(a));
    }
    return polygon(std::move(pts));
}

Shape band(Point a, Point b, float width) {
    float du = b.first - a.first, dv = b.second - a.second;
    float len = std::sqrt(du * du + dv * dv);
    // (nu, nv) is perpendicular to the band and half its width long. The two end points must
    // differ, because len divides here.
    float nu = -dv / len * width * 0.5f, nv = du / len * width * 0.5f;
    return polygon({{a.first + nu, a.second + nv},
                    {b.first + nu, b.second + nv},
                    {b.first - nu, b.second - nv},
                    {a.first - nu, a.second - nv}});
}

Shape intersect(Shape a, Shape b) {
    // Boxes that do not overlap give an inverted box here, and the combined test is then false
    // everywhere.
    Shape s{std::max(a.u0, b.u0), std::max(a.v0, b.v0), std::min(a.u1, b.u1), std::min(a.v1, b.v1), {}};
    s.contains = [a = std::move(a.contains), b = std::move(b.contains)](float u, float v) {
        return a(u, v) && b(u, v);
    };
    return s;
}

Shape minus(Shape a, Shape b) {
    // Cutting away can only shrink a, so its box still fits.
    Shape s = a;
    s.contains = [a = std::move(a.contains), b = std::move(b.contains)](float u, float v) {
        return a(u, v) && !b(u, v);
    };
    return s;
}

Shape leftOf(Shape a, Point p, Point q) {
    Shape s = a;
    s.contains = [a = std::move(a.contains), p, q](float u, float v) {
        // With v pointing down, a negative cross product is the left side on screen.
        float cross = (q.first - p.first) * (v - p.second) - (q.second - p.second) * (u - p.first);
        return cross < 0.f && a(u, v);
    };
    return s;
}

}  // namespace shapes
