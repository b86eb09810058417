#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace qv {

/// A polyline of varying width. Points are world positions (useWorldSpace) or local to the
/// object. Width at a point = lerp(startWidth, endWidth, fraction along the points) ×
/// widthMultiplier; colour = material "_Color" × lerp(startColor, endColor, same fraction).
/// capVertices > 0 rounds the two ends with that many segments per half circle.
class LineRenderer final : public Renderer {
    QV_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int capVertices = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the point list (new points at the origin).
    void setPositionCount(int n);
    /// Ignores (and logs) an index out of range.
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    void setPositions(std::vector<Vec3> p) { positions = std::move(p); }
    /// Width in world units at point index i of the current points.
    float widthAt(int index) const;

    void draw(RenderDevice& device, const ViewTransform& view) override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace qv
