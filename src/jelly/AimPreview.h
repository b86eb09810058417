#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace qv {
class GameObject;
class LineRenderer;
}  // namespace qv

/// While the player pulls, and the stored setting asks for it: the path the launch would take,
/// from the velocity the release would give the jelly as a whole, under gravity and the central
/// body's drag. Short: its first half second; full: until it first meets something solid.
/// Drawn as a faint line from the puller's line template.
class AimPreview final : public qv::Component {
    QV_COMPONENT(AimPreview)
public:
    static constexpr float kShortSeconds = 0.5f;
    static constexpr float kFullSeconds = 3.f;

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

    /// The predicted centre positions, one per physics step from the release on; empty while
    /// nothing is predicted.
    const std::vector<qv::Vec3>& path() const { return path_; }

private:
    void predict(float seconds, bool untilContact);

    qv::Handle<qv::GameObject> line_;
    qv::Handle<qv::LineRenderer> renderer_;
    std::vector<qv::Vec3> path_;
};
