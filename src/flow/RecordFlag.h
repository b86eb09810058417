#pragma once

#include "platform/scene/Component.h"

#include <optional>
#include <vector>

namespace qv {
class Renderer;
}  // namespace qv

/// A flag in the level at the player's best distance, so the record is seen coming. It reads
/// the stored record every frame: it appears with the first record and moves when a game sets
/// a new one. Past the restart portal the level starts again at x 0 while the distance goes
/// on, so the flag stands at the record less the distance carried over.
///
/// The jelly passing the flag during play gives a small celebration: the flag's own particle
/// system (a child's, or its own) throws celebrateEmit particles, once per flag place.
class RecordFlag : public qv::Component {
    QV_COMPONENT(RecordFlag)
public:
    /// World y of the flag's foot: the level's ground line.
    float groundY = 0.f;
    /// Particles thrown when the jelly passes the flag (0: none).
    int celebrateEmit = 0;

    void visitFields(qv::FieldVisitor& v) override;
    void update() override;

private:
    void show(bool on);
    void celebrateWhenPassed(float flagX);
    std::vector<qv::Renderer*> renderers_;  // asked for every frame; kept for its storage
    std::optional<float> jellyX_;           // where the jelly was in the last frame
    std::optional<float> celebratedAt_;     // the flag place already celebrated
};
