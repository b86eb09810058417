/*
 * Each frame, ages the input state and polls the sources into it, or into a discarded one for the
 * rest while one source takes over.
 */
#include "platform/input/InputSystem.h"

namespace qv {

InputSystem::~InputSystem() {
    Engine::withdrawFromCurrent(&state_);
    Engine::withdrawFromCurrent(this);
}

void InputSystem::install(Engine& engine) {
    engine.addSubsystem(this);
    engine.provide<InputSystem>(this);
    engine.provide<InputState>(&state_);
}

void InputSystem::pollInput() {
    state_.beginFrame();
    InputSource* only = nullptr;
    for (InputSource* s : sources_)
        if (s->takesOver(frame_)) only = s;
    // Aged too, or its events would pile up.
    if (only) dropped_.beginFrame();
    for (InputSource* s : sources_) s->poll(frame_, !only || s == only ? state_ : dropped_);
    ++frame_;
}

}  // namespace qv
