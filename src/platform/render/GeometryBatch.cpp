/*
 * Gathers vertices and index triples until flush hands them to the device as one draw. A tiled
 * triangle is cut along u and then along v into pieces that each lie in one copy of the texture;
 * addPiece then shifts their coordinates into [0, 1], flips v and adds a triangle fan. Vertices
 * already in device form skip both steps. Indices count from the start of the current vertex list,
 * so they lose their meaning after clear or flush.
 */
#include "platform/render/GeometryBatch.h"

#include "platform/render/PolygonClip.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// Only the texture coordinates are checked, since they alone decide how often a triangle is cut.
bool finite(const TiledVertex& p) { return std::isfinite(p.u) && std::isfinite(p.v); }

// Makes room for n pieces in a pool; a new entry has room for a triangle cut a few times.
void grow(std::vector<std::vector<TiledVertex>>& pool, std::size_t n) {
    while (pool.size() < n) pool.emplace_back().reserve(8);
}
}  // namespace

void GeometryBatch::clear() {
    vertices_.clear();
    indices_.clear();
}

int GeometryBatch::addVertex(const DeviceVertex& v) {
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::addIndices(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void GeometryBatch::addPiece(std::span<const TiledVertex> poly) {
    if (poly.size() < 3) return;
    float cu = 0.f, cv = 0.f;
    for (const TiledVertex& p : poly) {
        cu += p.u;
        cv += p.v;
    }
    // Every piece lies within one copy; its centre says which.
    float copyU = std::floor(cu / poly.size()), copyV = std::floor(cv / poly.size());
    // Indices continue after the vertices already collected, so several pieces can share one draw.
    int first = static_cast<int>(vertices_.size());
    // A piece from u = 2 to 3 has its centre between them, so copyU is 2 and the corner at 3
    // becomes 1, not the 0 of the next copy. The clamp absorbs rounding from the cuts.
    for (const TiledVertex& p : poly)
        vertices_.push_back(DeviceVertex{p.x, p.y, p.color, std::clamp(p.u - copyU, 0.f, 1.f),
                                         1.f - std::clamp(p.v - copyV, 0.f, 1.f)});
    // A fan covers the piece because cutting a triangle along straight lines leaves convex parts.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
        addIndices(first, first + static_cast<int>(i), first + static_cast<int>(i) + 1);
}

void GeometryBatch::addTriangle(const TiledVertex& a, const TiledVertex& b, const TiledVertex& c) {
    // NaN or infinity gives no usable range of cuts, so the triangle keeps its shape and colours
    // but reads a single texture point.
    if (!finite(a) || !finite(b) || !finite(c)) {
        const TiledVertex flat[3] = {TiledVertex{a.x, a.y, a.color, 0.f, 0.f}, TiledVertex{b.x, b.y, b.color, 0.f, 0.f},
                                     TiledVertex{c.x, c.y, c.color, 0.f, 0.f}};
        addPiece(flat);
        return;
    }
    float lo[2] = {std::floor(std::min({a.u, b.u, c.u})), std::floor(std::min({a.v, b.v, c.v}))};
    float hi[2] = {std::ceil(std::max({a.u, b.u, c.u})), std::ceil(std::max({a.v, b.v, c.v}))};
    for (int axis = 0; axis < 2; ++axis) {
        // With u = 2 on all corners lo and hi are both 2; widening to 3 makes the count below one
        // copy, not zero.
        if (hi[axis] - lo[axis] < 1.f) hi[axis] = lo[axis] + 1.f;  // a whole-number coordinate on every corner
    }
    double copies = static_cast<double>(hi[0] - lo[0]) * (hi[1] - lo[1]);
    if (copies == 1.0) {
        const TiledVertex whole[3] = {a, b, c};
        addPiece(whole);
        return;
    }
    if (copies > kMaxCopiesPerTriangle) {
        static bool logged = false;
        if (!logged) Log::error("[render] a triangle repeats its texture too often; drawn clamped");
        logged = true;
        TiledVertex q[3] = {a, b, c};
        for (TiledVertex& p : q) {
            p.u = std::clamp(p.u, 0.f, 1.f);
            p.v = std::clamp(p.v, 0.f, 1.f);
        }
        addPiece(q);
        return;
    }
    // The piece lists are pools: their first `count` entries are in use, and every entry keeps
    // its storage from triangle to triangle.
    std::size_t count = 1;
    grow(pieces_, 1);
    pieces_[0].assign({a, b, c});
    for (int axis = 0; axis < 2; ++axis) {
        std::size_t made = 0;
        for (std::size_t p = 0; p < count; ++p) {
            std::vector<TiledVertex>& piece = pieces_[p];
            // Cuts start one past lo and stop before hi: u from 0.5 to 2.5 is cut at 1 and 2. The
            // part below k is finished, the part above goes on to the next cut.
            for (float k = lo[axis] + 1.f; k < hi[axis]; k += 1.f) {
                cutPolygon(piece, axis == 0 ? &TiledVertex::u : &TiledVertex::v, k, below_, above_);
                if (below_.size() >= 3) {
                    grow(next_, made + 1);
                    next_[made++].assign(below_.begin(), below_.end());
                }
                piece.swap(above_);
                if (piece.size() < 3) break;
            }
            if (piece.size() >= 3) {
                grow(next_, made + 1);
                next_[made++].swap(piece);
            }
        }
        // The pieces cut along u become the input of the pass along v.
        pieces_.swap(next_);
        count = made;
    }
    for (std::size_t p = 0; p < count; ++p) addPiece(pieces_[p]);
}

void GeometryBatch::flush(RenderDevice& device, TextureId texture, BlendMode blend) {
    if (!indices_.empty()) device.drawTriangles(texture, vertices_, indices_, blend);
    clear();
}

}  // namespace qv
