/*
 * Turns a list of points into a ribbon of triangles and sends it to the device in one draw. The
 * points are first mapped to device space with their half width and tinted colour; each kept point
 * then gives a vertex on either side, and neighbouring pairs are joined by two triangles. Round
 * ends are added last, as fans around the end points. The scratch lists in draw are static and
 * shared by all line renderers, so draws must run one at a time.
 */
#include "platform/render/LineRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/Texture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
Vec2 perpendicular(Vec2 d) { return {-d.y, d.x}; }
}  // namespace

// A negative count empties the list.
void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n))); }

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::error("[render] " + gameObject().name() + ": line point " + std::to_string(index) + " out of range");
        return;
    }
    positions[index] = p;
}

// An index out of range quietly gives a default point, where setPosition would log.
Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[index] : Vec3{};
}

float LineRenderer::widthAt(int index) const {
    // With 5 points, index 2 gives 2 / 4 = 0.5, halfway between the two widths. A single point
    // takes startWidth, which avoids dividing by zero.
    float t = positionCount() > 1 ? static_cast<float>(index) / (positionCount() - 1) : 0.f;
    return mathf::lerp(startWidth, endWidth, t) * widthMultiplier;
}

void LineRenderer::draw(RenderDevice& device, const ViewTransform& view) {
    const int n = positionCount();
    if (n < 2) return;
    Look l = look();
    Placement place = placement();

    // Device-space points, dropping repeats that have no direction.
    struct Point {
        Vec2 p;
        float halfWidth;  // pixels
        Color color;
    };
    // Reused from draw to draw, so a steady frame allocates nothing.
    static std::vector<Point> pts;
    pts.clear();
    for (int i = 0; i < n; ++i) {
        Vec2 w = useWorldSpace ? positions[i].xy() : place.apply(positions[i]);
        Vec2 d = view.toDevice(w);
        // The fraction counts original points, not distance, so dropping a repeat below does not
        // shift the colours of the others.
        float t = static_cast<float>(i) / (n - 1);
        Color c = mathf::lerp(startColor, endColor, t);
        c = Color{c.r * l.tint.r, c.g * l.tint.g, c.b * l.tint.b, c.a * l.tint.a};
        float hw = std::max(0.f, widthAt(i)) * view.pixelsPerUnit * 0.5f;
        // The distance is squared, so the limit is 0.001 pixel. The first point of a run stays,
        // with its own width and colour.
        if (!pts.empty() && (d - pts.back().p).sqrMagnitude() < 1e-6f) continue;
        pts.push_back(Point{d, hw, c});
    }
    // Dropped repeats can leave a single point even when n is larger.
    if (pts.size() < 2) return;

    // Reused from draw to draw (flush empties it), so a steady frame allocates nothing.
    static GeometryBatch batch;
    batch.clear();
    const int m = static_cast<int>(pts.size());
    for (int i = 0; i < m; ++i) {
        // An end point has one segment only and uses its direction for both sides, which cuts the
        // end square.
        Vec2 dirIn = i > 0 ? (pts[i].p - pts[i - 1].p).normalized() : (pts[1].p - pts[0].p).normalized();
        Vec2 dirOut = i + 1 < m ? (pts[i + 1].p - pts[i].p).normalized() : dirIn;
        Vec2 normal = perpendicular((dirIn + dirOut).normalized());
        // On a full reversal the two directions cancel and leave no bisector, so the incoming
        // segment's normal is used.
        if (normal.sqrMagnitude() < 1e-6f) normal = perpendicular(dirIn);
        // Miter: keep the stroke's width across a bend, within a limit for sharp turns.
        float cosHalf = std::max(0.25f, Vec2::dot(normal, perpendicular(dirIn)));
        // At a right-angle bend cosHalf is about 0.707, so the offset grows to 1.41 half widths;
        // the floor of 0.25 stops it at four.
        Vec2 offset = normal * (pts[i].halfWidth / cosHalf);
        // Spread over the kept points, unlike the colour, so u still reaches 1 at the last one.
        float u = static_cast<float>(i) / (m - 1);
        batch.addVertex(DeviceVertex{pts[i].p.x + offset.x, pts[i].p.y + offset.y, pts[i].color, u, 0.f});
        batch.addVertex(DeviceVertex{pts[i].p.x - offset.x, pts[i].p.y - offset.y, pts[i].color, u, 1.f});
        if (i > 0) {
            // Each point owns two vertices: for i = 2, a is 2 and the triangles are 2, 3, 5 and 2,
            // 5, 4.
            int a = (i - 1) * 2;
            batch.addIndices(a, a + 1, a + 3);
            batch.addIndices(a, a + 3, a + 2);
        }
    }
    if (capVertices > 0) {
        const int segments = std::min(capVertices, 32);
        for (int end = 0; end < 2; ++end) {
            const Point& p = end == 0 ? pts.front() : pts.back();
            Vec2 out = end == 0 ? (pts[0].p - pts[1].p).normalized() : (pts[m - 1].p - pts[m - 2].p).normalized();
            Vec2 side = perpendicular(out);
            int centre = batch.addVertex(DeviceVertex{p.p.x, p.p.y, p.color, end == 0 ? 0.f : 1.f, 0.5f});
            int prev = -1;
            for (int s = 0; s <= segments; ++s) {
                // The angle runs from one side of the line, through the outward direction at a
                // quarter turn, to the other side, so the half disc meets the ribbon's end
                // corners.
                float a = mathf::kPi * s / segments;
                Vec2 q = p.p + (side * std::cos(a) + out * std::sin(a)) * p.halfWidth;
                int idx = batch.addVertex(DeviceVertex{q.x, q.y, p.color, end == 0 ? 0.f : 1.f, 0.5f});
                if (prev >= 0) batch.addIndices(centre, prev, idx);
                prev = idx;
            }
        }
    }
    TextureId texture = l.texture ? l.texture->deviceId(device) : 0;
    batch.flush(device, texture, l.additive ? BlendMode::Additive : BlendMode::Alpha);
}

void LineRenderer::visitFields(FieldVisitor& v) {
    visitRendererFields(v);
    field(v, "positions", positions);
    field(v, "useWorldSpace", useWorldSpace);
    field(v, "startWidth", startWidth);
    field(v, "endWidth", endWidth);
    field(v, "widthMultiplier", widthMultiplier);
    field(v, "startColor", startColor);
    field(v, "endColor", endColor);
    field(v, "capVertices", capVertices);
}

}  // namespace qv
