#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace qv {
class Renderer;
}  // namespace qv

/// A flag in the level at the player's best distance, so the record is seen coming. It reads
/// the stored record every frame: it appears with the first record and moves when a game sets
/// a new one. Past the restart portal the level starts again at x 0 while the distance goes
/// on, so the flag stands at the record less the distance carried over.
class RecordFlag : public qv::Component {
    QV_COMPONENT(RecordFlag)
public:
    /// World y of the flag's foot: the level's ground line.
    float groundY = 0.f;

    void visitFields(qv::FieldVisitor& v) override;
    void update() override;

private:
    void show(bool on);
    std::vector<qv::Renderer*> renderers_;  // asked for every frame; kept for its storage
};
