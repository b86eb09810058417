#include "platform/input/ReplayInput.h"

namespace qv {

bool ReplayInput::start(const std::string& script, int firstFrame) {
    script_ = ScriptedInput::parse(script, "the replayed game");
    firstFrame_ = firstFrame;
    return script_ != nullptr;
}

bool ReplayInput::playing(int frame) const {
    return script_ && frame >= firstFrame_ && frame - firstFrame_ <= script_->lastFrame();
}

float ReplayInput::frameSeconds(int frame, float given) const {
    // A game's script says nothing of frames of exactly 1/60 s, at any frame rate it was played.
    return playing(frame) ? script_->frameSeconds(frame - firstFrame_, 1.f / 60.f) : given;
}

void ReplayInput::poll(int frame, InputState& into) {
    if (!playing(frame)) return;
    script_->poll(frame - firstFrame_, into);
}

}  // namespace qv
