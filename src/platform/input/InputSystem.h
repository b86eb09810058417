#pragma once

#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"

#include <vector>

namespace qv {

/// Turns the frame's raw input into InputState at the engine's input hook. Add it before the
/// user-interface subsystem so the UI sees this frame's pointer events (and may capture them)
/// before any component's update. The sources are not owned. Its state is the engine's
/// InputState service, which the Input queries read.
class InputSystem final : public Subsystem {
public:
    InputSystem() = default;
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Adds the system to the engine's frame and provides it and its state as services.
    void install(Engine& engine);

    void addSource(InputSource* source) { sources_.push_back(source); }
    InputState& state() { return state_; }
    int framesPolled() const { return frame_; }

    void pollInput() override;

private:
    InputState state_;
    InputState dropped_;  // what the other sources feed while one takes over
    std::vector<InputSource*> sources_;
    int frame_ = 0;
};

}  // namespace qv
