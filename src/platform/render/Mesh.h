#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {

/// An axis-aligned box in a mesh's local units.
struct Bounds {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

/// Triangle geometry in the owner's local frame. uv has v = 0 at the BOTTOM of the texture
/// (the mesh convention; the renderer flips it for the device). colors is optional (empty:
/// white). Triangles are three indices each; a triangle with an index out of range is skipped
/// when drawn (and logged once), never read out of bounds.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    /// A unit quad centred on the origin, uv (0,0) bottom-left to (1,1) top-right.
    static std::shared_ptr<Mesh> quad(float width = 1.f, float height = 1.f);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    /// Replaces the vertices and recomputes the bounds.
    void setVertices(std::vector<Vec3> v);
    /// Takes v as the vertices and hands back the previous ones in it (storage for the next
    /// change, so a mesh moved every frame allocates nothing).
    void swapVertices(std::vector<Vec3>& v);
    const std::vector<Vec2>& uv() const { return uv_; }
    void setUv(std::vector<Vec2> uv) { uv_ = std::move(uv); }
    const std::vector<int>& triangles() const { return triangles_; }
    void setTriangles(std::vector<int> t) { triangles_ = std::move(t); }
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c) { colors_ = std::move(c); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    void clear();

private:
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<int> triangles_;
    std::vector<Color> colors_;
    Bounds bounds_;
};

}  // namespace qv
