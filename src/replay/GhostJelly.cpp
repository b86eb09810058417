/*
 * Shows a recorded run as a mesh that changes shape frame by frame. wear() checks that the run
 * fits the player's mesh, takes the run over and builds the ghost's own mesh and material; show()
 * then copies one frame's points into that mesh. Until a wear() succeeds there is no mesh, and
 * show() does nothing.
 */
#include "replay/GhostJelly.h"

#include "platform/content/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>

bool GhostJelly::wear(GhostRun run, const qv::Mesh& playerMesh, const qv::MeshRenderer& playerRenderer) {
    // The triangles and uv taken from the player index its vertices, so the counts must match;
    // without a frame, show() would have no last one to clamp to.
    if (run.vertexCount != playerMesh.vertexCount() || run.frameCount() == 0) {
        qv::Log::info("[runs] the kept run's jelly is not this one's shape: no ghost");
        return false;
    }
    run_ = std::move(run);
    mesh_ = std::make_shared<qv::Mesh>("Ghost");
    mesh_->setUv(playerMesh.uv());
    mesh_->setTriangles(playerMesh.triangles());
    scratch_.assign(static_cast<std::size_t>(run_.vertexCount), qv::Vec3{});
    auto* filter = gameObject().getComponent<qv::MeshFilter>();
    if (!filter) filter = gameObject().addComponent<qv::MeshFilter>();
    filter->setMesh(mesh_);
    auto* renderer = gameObject().getComponent<qv::MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<qv::MeshRenderer>();
    // A copy, so the tint below fades the ghost and leaves the player's material as it is.
    auto material = playerRenderer.sharedMaterial() ? std::make_shared<qv::Material>(*playerRenderer.sharedMaterial())
                                                    : std::make_shared<qv::Material>("Ghost");
    // A stored flag that is not a texture leaves the ghost without one, as it would the player.
    material->setMainTexture(qv::Resources::load<qv::Texture>("flag-png-square-xs", run_.flag).shared());
    qv::Color tint = material->color();
    tint.a *= kAlpha;
    material->setColor(tint);
    renderer->setSharedMaterial(std::move(material));
    renderer->sortingLayer = playerRenderer.sortingLayer;
    // Under the player where the two meet, over the level.
    renderer->sortingOrder = playerRenderer.sortingOrder - 1;
    show(0);
    return true;
}

void GhostJelly::show(int frame) {
    if (!mesh_) return;
    const int last = run_.frameCount() - 1;
    const int f = std::clamp(frame, 0, last);
    if (f == shown_) return;
    const qv::Vec2* v = run_.frame(f);
    for (int i = 0; i < run_.vertexCount; ++i) scratch_[static_cast<std::size_t>(i)] = qv::Vec3{v[i].x, v[i].y, 0.f};
    mesh_->swapVertices(scratch_);
    // What the swap leaves in scratch_ may have another length, and the loop above writes by
    // index, so the size is restored for the next frame.
    if (scratch_.size() != static_cast<std::size_t>(run_.vertexCount)) scratch_.resize(static_cast<std::size_t>(run_.vertexCount));
    shown_ = f;
}
