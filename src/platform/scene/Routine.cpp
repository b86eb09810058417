/*
 * Turns a timed wait into an absolute due time on the routine's promise, using the engine's game
 * clock or its unscaled one.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/EngineState.h"

namespace qv {

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Engine* e = Engine::current();
    h.promise().wait = Routine::WaitKind::GameSeconds;
    // At time 12.5, waiting 2 seconds gives 14.5.
    h.promise().dueTime = (e ? e->state().time : 0.0) + seconds_;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Engine* e = Engine::current();
    h.promise().wait = Routine::WaitKind::RealSeconds;
    h.promise().dueTime = (e ? e->state().unscaledTime : 0.0) + seconds_;
}

}  // namespace qv
