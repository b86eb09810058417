#pragma once

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "replay/GhostRun.h"

#include <memory>
#include <vector>

namespace qv {
class MeshRenderer;
}

/// A kept run drawn again: the jelly as it was in each frame of play, translucent and with the
/// flag it wore, on an object with no body and no collider, so it passes through everything
/// and nothing meets it. After the run's last frame it stays where that run ended.
class GhostJelly final : public qv::Component {
    QV_COMPONENT(GhostJelly)
public:
    /// Dresses the object (a mesh and its renderer) for the run, with the player's mesh
    /// layout and material; false when the run's jelly is not the player's shape.
    bool wear(GhostRun run, const qv::Mesh& playerMesh, const qv::MeshRenderer& playerRenderer);
    /// Draws the run's frame `frame` (from 0); past the end, its last frame.
    void show(int frame);
    int shownFrame() const { return shown_; }
    const GhostRun& run() const { return run_; }

    /// How much of the jelly shows through: enough to follow, not enough to take for the player.
    static constexpr float kAlpha = 0.42f;

private:
    GhostRun run_;
    std::shared_ptr<qv::Mesh> mesh_;
    std::vector<qv::Vec3> scratch_;
    int shown_ = -1;
};
