#pragma once

#include "jelly/JellyObjectCollision_Custom.h"
#include "platform/scene/AssetRef.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

#include <cstddef>
#include <vector>

/// Builds the selection screen's row: one live jelly per texture in "flag-png-square-xs/",
/// in file-name order (the order the resource folder lists them), XDistance apart from x 0.
/// The i-th player needs a record of 10 × (i + 1) metres. The jellies cannot be flung here,
/// and raise no dust for their first second, while they drop onto the ground.
///
/// A jelly costs as much to build as several frames of the settled row, so the row is not
/// built in one frame: the first frame builds the jelly nearest the camera and the one the
/// player wears (the screen picks and marks those at once), and each later frame a few more,
/// nearest the camera first, while the scene's cover is still closed.
class ArrangePlayers final : public qv::Component {
    QV_COMPONENT(ArrangePlayers)
public:
    /// Jellies built in each frame after the first.
    static constexpr int kJelliesPerFrame = 8;

    float XDistance = 2.f;
    std::vector<qv::Handle<JellyObjectCollision_Custom>> JOCCs;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    /// Switches the row's collision particles back on; invoked by name a second after the build.
    void enableJOCC();

    /// True once every player of the row stands in it.
    bool rowComplete() const { return left_ == 0; }

private:
    qv::Routine buildRest();
    /// Builds the player of that index, if it is not built yet.
    void place(std::size_t index);
    /// The unbuilt player nearest to x (the lower index of two as near); none: the row's size.
    std::size_t nearestUnbuilt(float x) const;
    float cameraX() const;

    const qv::GameObject* pfPlayer = nullptr;
    std::vector<qv::AssetRef<qv::Texture>> textures_;
    std::vector<bool> built_;
    std::size_t left_ = 0;
};
