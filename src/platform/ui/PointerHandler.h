#pragma once

#include "platform/math/Vec2.h"

namespace qv {

/// One pointer event as a user-interface element receives it. Positions are screen pixels
/// from the bottom-left corner.
struct UiPointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;          // movement since the previous event of this press
    Vec2 pressPosition;  // where the press began
};

/// Implemented by components that react to pointers on their element (buttons, toggles,
/// sliders, the game's touch regions). The user-interface system finds the handler on the
/// topmost element under the pointer or on its nearest ancestor that has one.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const UiPointerEvent&) {}
    /// Every movement of a press that began on this handler, wherever the pointer now is.
    virtual void onDrag(const UiPointerEvent&) {}
    /// The end of a press that began on this handler.
    virtual void onPointerUp(const UiPointerEvent&) {}
    /// Down and up on the same handler.
    virtual void onPointerClick(const UiPointerEvent&) {}
    /// The mouse came over this handler's element, or left it (a mouse only; fingers do not hover).
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
};

}  // namespace qv
