/*
 * Makes its state the current one, then each frame ages it, polls the sources in order and
 * advances the frame count.
 */
#include "platform/input/InputSystem.h"

namespace qv {

InputSystem::InputSystem() { InputState::setCurrent(&state_); }

InputSystem::~InputSystem() {
    if (InputState::current() == &state_) InputState::setCurrent(nullptr);
}

void InputSystem::pollInput() {
    state_.beginFrame();
    for (InputSource* s : sources_) s->poll(frame_, state_);
    ++frame_;
}

}  // namespace qv
