/*
 * Cuts a polygon outline into convex shapes that Box2D accepts. addConvexPieces cleans the outline
 * and turns it counterclockwise, then tries it as one piece; failing that, it clips triangles off
 * until three corners are left. Each piece goes through emit, which checks it before passing it to
 * the caller's callback.
 */
#include "platform/physics/PolygonShapes.h"

#include "platform/physics/B2Convert.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Box2D welds corners closer than half a slop and refuses slivers; stay well clear of both.
constexpr float kMinEdge = b2_linearSlop;
constexpr float kMinArea = 1e-6f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counterclockwise corners: (0,0), (1,0), (1,1), (0,1) gives 2 * 0.5 =
// 1, and the reverse order gives -1.
float signedArea(const std::vector<Vec2>& pts) {
    float a = 0.f;
    for (std::size_t i = 0; i < pts.size(); ++i) a += cross(pts[i], pts[(i + 1) % pts.size()]);
    return a * 0.5f;
}

// Drops repeated corners and corners on a straight line, so every remaining corner turns.
void clean(std::vector<Vec2>& pts) {
    std::erase_if(pts, [](Vec2 p) { return !finite(p); });
    bool changed = true;
    // An erased corner gives its neighbours new edges, so the scan starts over after each one.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
            Vec2 next = pts[(i + 1) % pts.size()];
            Vec2 in = pts[i] - prev;
            Vec2 out = next - pts[i];
            bool repeated = in.sqrMagnitude() < kMinEdge * kMinEdge;
            // A spike that folds back counts as straight too: (0,0), (2,0), (1,0) has a cross
            // product of 0 at its tip.
            bool straight = std::fabs(cross(in, out)) <= 1e-7f * std::max(1.f, in.magnitude() * out.magnitude());
            if (repeated || straight) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
}

bool acceptable(const std::vector<Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices || std::fabs(signedArea(pts)) < kMinArea) return false;
    for (std::size_t i = 0; i < pts.size(); ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j)
            if ((pts[i] - pts[j]).sqrMagnitude() < kMinEdge * kMinEdge) return false;
    return true;
}

// False means nothing was added; the caller decides whether to split further or count a sliver.
bool emit(const std::vector<Vec2>& pts, const std::function<void(const b2PolygonShape&)>& add) {
    if (!acceptable(pts)) return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < pts.size(); ++i) v[i] = toB2(pts[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(pts.size()));
    add(shape);
    return true;
}

bool convex(const std::vector<Vec2>& ccw) {
    for (std::size_t i = 0; i < ccw.size(); ++i) {
        Vec2 a = ccw[i], b = ccw[(i + 1) % ccw.size()], c = ccw[(i + 2) % ccw.size()];
        if (cross(b - a, c - b) <= 0.f) return false;
    }
    return true;
}

// Needs a, b, c counterclockwise; a point on an edge counts as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0.f && cross(c - b, p - b) >= 0.f && cross(a - c, p - c) >= 0.f;
}

}  // namespace

void addConvexPieces(std::vector<Vec2> outline, const std::function<void(const b2PolygonShape&)>& add,
                     const std::string& owner) {
    clean(outline);
    if (outline.size() < 3 || std::fabs(signedArea(outline)) < kMinArea) {
        Log::error("[physics] the collider outline on \"" + owner + "\" has no area; it builds no shape");
        return;
    }
    // The convexity and ear tests below both take a left turn as convex.
    if (signedArea(outline) < 0.f) std::reverse(outline.begin(), outline.end());
    // A convex outline with more corners than Box2D allows fails in emit and is split like a
    // concave one.
    if (convex(outline) && emit(outline, add)) return;

    // Ear clipping: each ear is a corner that turns left with no other corner inside its triangle.
    std::vector<Vec2> rest = outline;
    bool skipped = false;
    // Each pass removes one corner, so five corners give two ears and the last triangle.
    while (rest.size() > 3) {
        std::size_t n = rest.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            if (cross(b - a, c - b) <= 0.f) continue;
            bool empty = true;
            // The ear's own three corners are left out, since they lie on its edges and would
            // count as inside.
            for (std::size_t k = 0; k < n && empty; ++k)
                if (k != i && k != (i + n - 1) % n && k != (i + 1) % n && insideTriangle(rest[k], a, b, c)) empty = false;
            if (!empty) continue;
            // A sliver's corner is removed even when no shape is built, so clipping can go on.
            skipped |= !emit({a, b, c}, add);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // Pieces already passed to the callback stay.
        if (!clipped) {
            Log::error("[physics] the collider outline on \"" + owner + "\" crosses itself; part of it builds no shape");
            return;
        }
    }
    skipped |= !emit(rest, add);
    if (skipped) Log::info("[physics] the collider outline on \"" + owner + "\" has slivers too thin to build");
}

}  // namespace qv
