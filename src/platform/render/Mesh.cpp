/*
 * Builds quads and keeps a mesh's box in step with its vertices: both ways of replacing the
 * vertices end in recalculateBounds, so reading the bounds costs nothing.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace qv {

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    float hx = width * 0.5f, hy = height * 0.5f;
    m->setVertices({{-hx, -hy, 0.f}, {-hx, hy, 0.f}, {hx, hy, 0.f}, {hx, -hy, 0.f}});
    m->setUv({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
    m->setTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

void Mesh::setVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    recalculateBounds();
}

void Mesh::swapVertices(std::vector<Vec3>& v) {
    vertices_.swap(v);
    recalculateBounds();
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from the first vertex keeps the origin out of the box: vertices at x = 2 and x = 5
    // give 2 to 5, not 0 to 5.
    Bounds b{vertices_.front(), vertices_.front()};
    for (const Vec3& p : vertices_) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    bounds_ = b;
}

void Mesh::clear() {
    vertices_.clear();
    uv_.clear();
    triangles_.clear();
    colors_.clear();
    bounds_ = Bounds{};
}

}  // namespace qv
