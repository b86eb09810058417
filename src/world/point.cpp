/*
 * Registers one handler per state in awake, so that update can run the current state's handler.
 */
#include "world/point.h"

void point::awake() {
    fms.add(States::IDLE, &point::Idle);
    fms.add(States::MOVE, &point::Move);
    fms.add(States::REMOVE, &point::Remove);
}

void point::update() { fms.run(*this, State); }

void point::SetState(States NextState) { setStateGuarded(State, StatePrev, NextState); }
