#pragma once

#include "platform/input/InputState.h"

#include <vector>

namespace qv {

/// The game's view of input, from the running InputSystem; all empty when none runs.
/// Positions are pixels from the bottom-left. Pointers the user interface captured are
/// hidden here (see InputState).
namespace Input {
int touchCount();
Touch getTouch(int index);
std::vector<Touch> touches();
/// button 0 is the primary (left) button.
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
Vec3 mousePosition();
bool getKey(KeyCode key);
bool getKeyDown(KeyCode key);
bool getKeyUp(KeyCode key);
/// True in the frame the window lost focus, was minimised or the app went to the background.
bool focusLost();
}  // namespace Input

}  // namespace qv
