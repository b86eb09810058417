#pragma once

#include "flow/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"
#include "replay/GhostJelly.h"
#include "replay/GhostRun.h"

#include <vector>


/// The game scene's run keeper: records the jelly as it is drawn in every frame of play, races
/// the ghost of the best run on the level beside it frame for frame, and hands the run to the
/// run book at the game's end. A frame of play is one in which the game is played and its
/// time moves (not paused), so a pause holds the ghost and the pull's slow motion plays as it
/// was played.
class RunKeeper final : public qv::Component {
    QV_COMPONENT(RunKeeper)
public:
    /// The game-over line that names the values under it: on the day's level it adds the
    /// day's best; a watched run shows its distance only.
    qv::Handle<qv::Text> captionText;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    const GhostRun& run() const { return run_; }
    /// The ghost raced in this game; null when there is none.
    GhostJelly* ghost() const { return ghost_.get(); }
    /// Frames of play so far.
    int frames() const { return frames_; }

private:
    bool recordFrame(const qv::GameObject& player);
    void gameOver();

    qv::Handle<GameManager> game_;
    qv::Handle<GhostJelly> ghost_;
    GhostRun run_;
    std::vector<qv::Vec3> world_;
    int frames_ = 0;
    int pointsBefore_ = 0;
    bool ghostLooked_ = false;
    bool finished_ = false;
};
