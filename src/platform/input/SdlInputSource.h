#pragma once

#include "platform/input/InputSource.h"

namespace qv {

/// Reads SDL's event queue: mouse, fingers and keys into input, window-close into
/// Engine::requestQuit(). Positions are converted from window points to frame pixels
/// (high DPI) and flipped to count from the bottom-left. Needs SDL's event subsystem.
class SdlInputSource final : public InputSource {
public:
    SdlInputSource();
    void poll(int frame, InputState& into) override;
    /// True once the window was asked to close.
    bool quitRequested() const { return quit_; }

private:
    bool quit_ = false;
};

}  // namespace qv
