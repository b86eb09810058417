#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <array>
#include <deque>
#include <functional>
#include <vector>

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen; position in pixels from the BOTTOM-LEFT of the frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

enum class PointerPhase { Down, Move, Up, Cancel };

/// One pointer happening of this frame, in arrival order, for the user interface. The mouse
/// (and scripted input) is pointer 0; fingers are their fingerId + 1.
struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // pixels from the bottom-left
};

/// Raw input fed to the state, from SDL or a script. Pointer kinds are the mouse; with
/// asTouch the same pointer is also finger 0 on the touch screen (scripted input), still one
/// pointer event.
struct RawInput {
    enum class Kind {
        PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp,
        FocusLost,   // the window lost the keyboard focus, was minimised or the app went to the background
        FocusGained
    };
    Kind kind = Kind::PointerMove;
    int id = 0;        // finger id for touches; mouse button for pointer kinds (0 primary)
    Vec2 position;     // pixels from the bottom-left
    KeyCode key = KeyCode::None;
    bool asTouch = false;
};

/// The frame's input. beginFrame() ages last frame's state; feed() applies raw events.
///
/// Capturing: the user interface reads pointerEvents() first and calls capture(pointerId) on
/// a Down that lands on a control. From then until that pointer is released (its Up frame
/// included), the world-facing queries hide it: the mouse reads as not pressed (no down,
/// held or up) and the touch is left out of touches(). So a tap on a button never also
/// starts a slingshot pull. The UI's own queries use pointerEvents(), which show everything.
///
/// The Input queries read the engine's InputState service (the InputSystem's state).
class InputState {
public:
    /// Starts a frame: ended touches go, moved ones become stationary, edges clear. Events
    /// that could not apply last frame (an up in the frame of its own down) apply now.
    void beginFrame();
    void feed(const RawInput& e);
    /// Hears every raw event as it is fed, before it applies (a recorder); empty: none.
    void setFeedListener(std::function<void(const RawInput&)> listener) { listener_ = std::move(listener); }

    // World-facing queries (captured pointers hidden).
    int touchCount() const;
    /// The i-th visible touch; a default touch when out of range.
    Touch getTouch(int index) const;
    std::vector<Touch> touches() const;
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    /// Pixels from the bottom-left, z = 0 (also while captured: it is only a position).
    Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0.f}; }
    /// True once a mouse (or the scripted pointer) has reported where it is; fingers alone never do.
    bool hasMouse() const { return hasMouse_; }
    bool getKey(KeyCode k) const;
    bool getKeyDown(KeyCode k) const;
    bool getKeyUp(KeyCode k) const;
    bool anyKeyDown() const;
    /// True in the frame the game lost the player's attention (see RawInput::Kind::FocusLost).
    bool focusLost() const { return focusLost_; }
    bool hasFocus() const { return hasFocus_; }

    // The user interface's side.
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }
    /// Hides the pointer from world queries until it is released.
    void capture(int pointerId);
    bool isCaptured(int pointerId) const;

private:
    static constexpr int kButtons = 3;
    struct TouchSlot {
        Touch touch;
        int pointerId = 0;
    };
    bool applies(const RawInput& e) const;
    void apply(const RawInput& e);
    void touchDown(int fingerId, int pointerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchEnd(int fingerId, TouchPhase phase);
    void release(int pointerId);
    TouchSlot* findTouch(int fingerId);
    const TouchSlot* findTouch(int fingerId) const;
    bool visible(const TouchSlot& t) const { return !isCaptured(t.pointerId); }

    std::vector<TouchSlot> touches_;
    std::vector<PointerEvent> events_;
    std::vector<int> captured_;
    std::vector<int> releasedCaptures_;  // released this frame: still hidden until beginFrame
    std::deque<RawInput> pending_;
    std::deque<RawInput> waiting_;  // last frame's held-back events while they are fed; kept for its storage
    std::function<void(const RawInput&)> listener_;
    Vec2 mouse_;
    std::array<bool, kButtons> held_{};
    std::array<bool, kButtons> down_{};
    std::array<bool, kButtons> up_{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keys_{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keysDown_{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keysUp_{};
    bool focusLost_ = false;
    bool hasMouse_ = false;
    bool hasFocus_ = true;
};

}  // namespace qv
