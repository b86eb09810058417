#pragma once

#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"

#include <memory>
#include <string>

namespace qv {

/// Plays one game's input script again inside a running game (watching a run), its frame 0 at
/// a frame of the run. While the script lasts it alone drives the game, and its frames last
/// what the script says; then the player's own input comes back. It plays on the player's own
/// screen (the script's positions scaled to it), whatever screen the run was played on.
class ReplayInput final : public InputSource {
public:
    /// False (each bad line logged) when the script cannot be read; nothing then plays.
    bool start(const std::string& script, int firstFrame);
    void stop() { script_.reset(); }
    /// The script is playing in this frame of the run.
    bool playing(int frame) const;
    /// How long the frame lasts: the script's time step while it plays (1/60 s where it says
    /// nothing), else `given`.
    float frameSeconds(int frame, float given) const;

    void poll(int frame, InputState& into) override;
    bool takesOver(int frame) const override { return playing(frame); }

private:
    std::unique_ptr<ScriptedInput> script_;
    int firstFrame_ = 0;
};

}  // namespace qv
