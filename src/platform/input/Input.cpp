/*
 * Passes each query on to the InputState found through the engine. The functions go through ask(),
 * giving it the question as a lambda and the answer to use when there is no state, so game code
 * need not check for one first.
 */
#include "platform/input/Input.h"

#include "platform/scene/Engine.h"

namespace qv::Input {

namespace {
// The fallback sets the return type R. The state is looked up on each call and no pointer to it is
// kept between calls.
template <class R, class F>
R ask(F f, R fallback) {
    const InputState* s = Engine::find<InputState>();
    return s ? f(*s) : fallback;
}
}  // namespace

int touchCount() { return ask([](const InputState& s) { return s.touchCount(); }, 0); }
Touch getTouch(int i) { return ask([i](const InputState& s) { return s.getTouch(i); }, Touch{}); }
std::vector<Touch> touches() { return ask([](const InputState& s) { return s.touches(); }, std::vector<Touch>{}); }
bool getMouseButton(int b) { return ask([b](const InputState& s) { return s.getMouseButton(b); }, false); }
bool getMouseButtonDown(int b) { return ask([b](const InputState& s) { return s.getMouseButtonDown(b); }, false); }
bool getMouseButtonUp(int b) { return ask([b](const InputState& s) { return s.getMouseButtonUp(b); }, false); }
Vec3 mousePosition() { return ask([](const InputState& s) { return s.mousePosition(); }, Vec3{}); }
bool getKey(KeyCode k) { return ask([k](const InputState& s) { return s.getKey(k); }, false); }
bool getKeyDown(KeyCode k) { return ask([k](const InputState& s) { return s.getKeyDown(k); }, false); }
bool getKeyUp(KeyCode k) { return ask([k](const InputState& s) { return s.getKeyUp(k); }, false); }
bool focusLost() { return ask([](const InputState& s) { return s.focusLost(); }, false); }

}  // namespace qv::Input
