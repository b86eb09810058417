/*
 * Turns a mesh into at most three draw calls: the tinted texture, an additive pass for emission
 * and an additive highlight. draw first turns away unusable and off-frame meshes, then places each
 * vertex in device pixels once, and the later passes build on those positions. Triangles go
 * through a GeometryBatch, which cuts them where the texture repeats. The working buffers are
 * static and shared by all MeshRenderers, so draw calls must not overlap or nest.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/MaterialEffects.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <cmath>

namespace qv {

namespace {
// Where the highlight sits on the mesh, in its texture coordinates (v up): upper left.
constexpr float kGlossU = 0.33f;
constexpr float kGlossV = 0.72f;

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool indicesValid(const std::vector<int>& tri, int vertexCount) {
    for (int i : tri)
        if (i < 0 || i >= vertexCount) return false;
    return true;
}
}  // namespace

void MeshRenderer::draw(RenderDevice& device, const ViewTransform& view) {
    MeshFilter* filter = gameObject().getComponent<MeshFilter>();
    if (!filter || !filter->mesh()) return;
    const Mesh& mesh = *filter->mesh();
    const int n = mesh.vertexCount();
    const std::vector<int>& tri = mesh.triangles();
    if (n == 0 || tri.size() < 3) return;
    // Has to come before the loops below, which use the indices to address verts unchecked. One
    // bad index drops the whole mesh, and the static flag limits the log to one message per run
    // across all renderers.
    if (!indicesValid(tri, n)) {
        static bool logged = false;
        if (!logged) Log::error("[render] mesh " + mesh.name() + " on " + gameObject().name() + " has a triangle index out of range; skipped");
        logged = true;
        return;
    }

    if (offFrameKept(view, mesh.bounds().min.xy(), mesh.bounds().max.xy())) return;
    Placement place = placement();
    Look l = look();
    const std::vector<Vec2>& uv = mesh.uv();
    const std::vector<Color>& colors = mesh.colors();
    const float wobble = l.distortion * 0.04f;

    // Reused from draw to draw, so a steady frame allocates nothing.
    static std::vector<TiledVertex> verts;
    static std::vector<DeviceVertex> base, lit;
    static std::vector<int> indices;
    static GeometryBatch batch, glossBatch;
    verts.resize(n);
    bool inRange = true;
    for (int i = 0; i < n; ++i) {
        Vec2 d = view.toDevice(place.apply(mesh.vertices()[i]));
        Vec2 t = i < static_cast<int>(uv.size()) ? uv[i] : Vec2{};
        float u = t.x * l.scale.x + l.offset.x, v = t.y * l.scale.y + l.offset.y;
        if (wobble > 0.f) u += std::sin(t.y * 9.4f + view.time * 2.6f) * wobble;
        Color c = i < static_cast<int>(colors.size()) ? times(colors[i], l.tint) : l.tint;
        verts[i] = TiledVertex{d.x, d.y, c, u, v};
        // With a texture scale of 2 a quad's u runs from 0 to 2, so inRange fails and its
        // triangles are cut at u = 1. An offset or the wobble can push a coordinate out just as
        // well.
        inRange = inRange && u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f;
    }

    batch.clear();
    if (inRange) {
        // One copy of the texture: the vertices are shared, as the mesh has them.
        for (const TiledVertex& p : verts) batch.addVertex(DeviceVertex{p.x, p.y, p.color, p.u, 1.f - p.v});
        for (std::size_t k = 0; k + 2 < tri.size(); k += 3) batch.addIndices(tri[k], tri[k + 1], tri[k + 2]);
    } else {
        for (std::size_t k = 0; k + 2 < tri.size(); k += 3) batch.addTriangle(verts[tri[k]], verts[tri[k + 1]], verts[tri[k + 2]]);
    }
    TextureId texture = l.texture ? l.texture->deviceId(device) : 0;
    // Copied before flush, which empties the batch. The copy holds the triangles as already cut,
    // so the emission pass covers the same pieces with the same texture coordinates.
    base = batch.vertices();
    indices = batch.indices();
    batch.flush(device, texture, l.additive ? BlendMode::Additive : BlendMode::Alpha);

    if (l.added.a > 0.f && (l.added.r > 0.f || l.added.g > 0.f || l.added.b > 0.f)) {
        lit = base;
        for (DeviceVertex& p : lit) p.color = Color{l.added.r, l.added.g, l.added.b, p.color.a};
        device.drawTriangles(texture, lit, indices, BlendMode::Additive);
    }

    if (l.gloss > 0.f) {
        // The highlight rides on the mesh's own texture coordinates, so it squashes and
        // stretches with the body instead of floating over it.
        std::shared_ptr<Texture> shine = MaterialEffects::gloss();
        glossBatch.clear();
        for (int i = 0; i < n; ++i) {
            Vec2 t = i < static_cast<int>(uv.size()) ? uv[i] : Vec2{};
            // Centres the highlight on (kGlossU, kGlossV): with a glossSize of 0.38, u from 0.14
            // to 0.52 maps to 0 to 1. Vertices beyond that are clamped to the border, where the
            // gloss texture is clear.
            float gu = (t.x - kGlossU) / l.glossSize + 0.5f, gv = (t.y - kGlossV) / l.glossSize + 0.5f;
            Color c{1.f, 1.f, 1.f, l.gloss * l.tint.a};
            glossBatch.addVertex(DeviceVertex{verts[i].x, verts[i].y, c, mathf::clamp01(gu), 1.f - mathf::clamp01(gv)});
        }
        // The mesh's own indices fit here because verts has one entry per mesh vertex, while base
        // may have been split.
        for (std::size_t k = 0; k + 2 < tri.size(); k += 3) glossBatch.addIndices(tri[k], tri[k + 1], tri[k + 2]);
        glossBatch.flush(device, shine->deviceId(device), BlendMode::Additive);
    }
}

void MeshRenderer::visitFields(FieldVisitor& v) { visitRendererFields(v); }

}  // namespace qv
