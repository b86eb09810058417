#pragma once

#include "platform/input/InputState.h"

namespace qv {

/// Where raw input comes from (SDL events, a script). poll() feeds this frame's events.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// frame counts the frames the input system has polled, from 0.
    virtual void poll(int frame, InputState& into) = 0;
    /// True while this source alone drives the game (a replay): the others are still polled,
    /// so the window's own events are handled, but what they feed is dropped.
    virtual bool takesOver(int /*frame*/) const { return false; }
};

}  // namespace qv
