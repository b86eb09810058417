/*
 * Folds raw pointer, touch, key and focus events into what one frame shows: what is held, which
 * edges came, the touches and an ordered list of pointer events. beginFrame() must run once before
 * a frame's events are fed, since it clears the last frame's edges and then feeds what was held
 * back. feed() asks applies() whether an event can take effect yet, and either passes it to
 * apply() or queues it. Captures hide a pointer from the world's queries but not from the event
 * list.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace qv {

namespace {
constexpr int kMouse = 0;
int keyIndex(KeyCode k) { return static_cast<int>(k); }
// None and Count are no keys: with both shut out, keyIndex() stays inside the key arrays.
bool validKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
}  // namespace

void InputState::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    focusLost_ = false;
    events_.clear();
    // A touch that ended stays listed for the rest of that frame so it can be seen, and goes here.
    // This must come before the loop below, which would turn its phase into Stationary and keep it
    // for good.
    std::erase_if(touches_, [](const TouchSlot& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TouchSlot& t : touches_) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2{};
    }
    // Captures end one frame after their release, so the Up itself stays hidden. This comes before
    // the held-back events are fed: an Up among them must hide its pointer for this whole frame,
    // and a new Down must start uncaptured.
    for (int id : releasedCaptures_) std::erase(captured_, id);
    releasedCaptures_.clear();
    // Events held back last frame go first, in their order, as far as they can.
    waiting_.swap(pending_);
    // feed() may queue an event again, so the loop walks a separate queue. waiting_ was empty
    // before the swap, so pending_ starts empty and the first event gets its chance.
    for (const RawInput& e : waiting_) feed(e);
    waiting_.clear();
}

// Once one event waits, all later ones queue behind it, so order is kept. Two clicks fed in one
// frame (down, up, down, up) take four frames to play, one edge in each.
void InputState::feed(const RawInput& e) {
    if (listener_) listener_(e);
    if (pending_.empty() && applies(e)) apply(e);
    else pending_.push_back(e);
}

// A press and its release must land in different frames, or "down this frame" and "up this
// frame" would both be true of one click and a touch would skip its Began phase.
bool InputState::applies(const RawInput& e) const {
    using K = RawInput::Kind;
    // An id outside 0 to 2 has no entry in the button arrays; such an event still moves the mouse
    // position but makes no edge.
    const bool button = e.id >= 0 && e.id < kButtons;
    switch (e.kind) {
    case K::PointerDown:
        return !(button && up_[e.id]) && !(e.asTouch && findTouch(0) && findTouch(0)->touch.phase == TouchPhase::Ended);
    case K::PointerUp:
        return !(button && down_[e.id]);
    case K::TouchDown: {
        const TouchSlot* t = findTouch(e.id);
        return !(t && (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled));
    }
    case K::TouchUp:
    case K::TouchCancel: {
        const TouchSlot* t = findTouch(e.id);
        // Began lasts until the next beginFrame(), even if the finger moves, so the end of a touch
        // waits exactly until then.
        return !(t && t->touch.phase == TouchPhase::Began);
    }
    case K::KeyDown:
        return !(validKey(e.key) && keysUp_[keyIndex(e.key)]);
    case K::KeyUp:
        return !(validKey(e.key) && keysDown_[keyIndex(e.key)]);
    default:
        return true;
    }
}

void InputState::apply(const RawInput& e) {
    using K = RawInput::Kind;
    const bool button = e.id >= 0 && e.id < kButtons;
    switch (e.kind) {
    case K::PointerDown:
        mouse_ = e.position;
        hasMouse_ = true;
        // A second Down of a button already held makes no new edge and no second pointer event.
        if (button && !held_[e.id]) {
            held_[e.id] = true;
            down_[e.id] = true;
            if (e.id == 0) events_.push_back(PointerEvent{kMouse, PointerPhase::Down, e.position});
        }
        if (e.asTouch) touchDown(0, kMouse, e.position);
        break;
    case K::PointerMove:
        mouse_ = e.position;
        hasMouse_ = true;
        // Moves reach the user interface just while the primary button is held; hovering changes
        // the position alone.
        if (held_[0]) events_.push_back(PointerEvent{kMouse, PointerPhase::Move, e.position});
        if (e.asTouch) touchMove(0, e.position);
        break;
    case K::PointerUp:
        mouse_ = e.position;
        if (button && held_[e.id]) {
            held_[e.id] = false;
            up_[e.id] = true;
            if (e.id == 0) {
                events_.push_back(PointerEvent{kMouse, PointerPhase::Up, e.position});
                release(kMouse);
            }
        }
        if (e.asTouch) touchEnd(0, TouchPhase::Ended);
        break;
    case K::TouchDown:
        touchDown(e.id, e.id + 1, e.position);
        events_.push_back(PointerEvent{e.id + 1, PointerPhase::Down, e.position});
        break;
    case K::TouchMove:
        if (!findTouch(e.id)) break;
        touchMove(e.id, e.position);
        events_.push_back(PointerEvent{e.id + 1, PointerPhase::Move, e.position});
        break;
    case K::TouchUp:
    case K::TouchCancel:
        if (!findTouch(e.id)) break;
        // The last position goes in before the phase changes, because touchMove() ignores a touch
        // that has ended.
        touchMove(e.id, e.position);
        touchEnd(e.id, e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled);
        events_.push_back(PointerEvent{e.id + 1, e.kind == K::TouchUp ? PointerPhase::Up : PointerPhase::Cancel, e.position});
        release(e.id + 1);
        break;
    case K::KeyDown:
        // A repeated KeyDown of a held key is no new press, so getKeyDown() is true in the first
        // frame alone.
        if (validKey(e.key) && !keys_[keyIndex(e.key)]) {
            keys_[keyIndex(e.key)] = true;
            keysDown_[keyIndex(e.key)] = true;
        }
        break;
    case K::KeyUp:
        if (validKey(e.key) && keys_[keyIndex(e.key)]) {
            keys_[keyIndex(e.key)] = false;
            keysUp_[keyIndex(e.key)] = true;
        }
        break;
    case K::FocusLost:
        // Losing focus twice in a row counts once. The flag is also kept if already set, or a
        // second loss in the same frame would clear it.
        focusLost_ = focusLost_ || hasFocus_;
        hasFocus_ = false;
        break;
    case K::FocusGained:
        hasFocus_ = true;
        break;
    }
}

// A finger already listed has its slot overwritten, so there is one slot per finger id.
void InputState::touchDown(int fingerId, int pointerId, Vec2 position) {
    TouchSlot* t = findTouch(fingerId);
    if (!t) {
        touches_.push_back(TouchSlot{});
        t = &touches_.back();
    }
    *t = TouchSlot{Touch{fingerId, TouchPhase::Began, position, Vec2{}}, pointerId};
}

// Several moves in a frame add up: from x 10 to 14 to 20 gives a delta of 10. A new touch stays
// Began while it moves, and an unchanged position leaves the phase alone.
void InputState::touchMove(int fingerId, Vec2 position) {
    TouchSlot* t = findTouch(fingerId);
    if (!t || t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return;
    if (position == t->touch.position) return;
    t->touch.deltaPosition += position - t->touch.position;
    t->touch.position = position;
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
}

void InputState::touchEnd(int fingerId, TouchPhase phase) {
    if (TouchSlot* t = findTouch(fingerId)) t->touch.phase = phase;
}

// Just notes the release; the next beginFrame() lifts the capture.
void InputState::release(int pointerId) {
    if (isCaptured(pointerId)) releasedCaptures_.push_back(pointerId);
}

InputState::TouchSlot* InputState::findTouch(int fingerId) {
    for (TouchSlot& t : touches_)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

const InputState::TouchSlot* InputState::findTouch(int fingerId) const {
    for (const TouchSlot& t : touches_)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

int InputState::touchCount() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), [this](const TouchSlot& t) { return visible(t); }));
}

// The index counts visible touches alone: with the first of three captured, index 0 is the second.
// The default touch returned out of range has phase Began, so check touchCount() first.
Touch InputState::getTouch(int index) const {
    for (const TouchSlot& t : touches_)
        if (visible(t) && index-- == 0) return t.touch;
    return Touch{};
}

std::vector<Touch> InputState::touches() const {
    std::vector<Touch> out;
    for (const TouchSlot& t : touches_)
        if (visible(t)) out.push_back(t.touch);
    return out;
}

// Capturing pointer 0 hides the primary button here and in the two queries below; buttons 1 and 2
// stay visible.
bool InputState::getMouseButton(int b) const { return b >= 0 && b < kButtons && held_[b] && !(b == 0 && isCaptured(kMouse)); }
bool InputState::getMouseButtonDown(int b) const { return b >= 0 && b < kButtons && down_[b] && !(b == 0 && isCaptured(kMouse)); }
bool InputState::getMouseButtonUp(int b) const { return b >= 0 && b < kButtons && up_[b] && !(b == 0 && isCaptured(kMouse)); }

bool InputState::getKey(KeyCode k) const { return validKey(k) && keys_[keyIndex(k)]; }
bool InputState::getKeyDown(KeyCode k) const { return validKey(k) && keysDown_[keyIndex(k)]; }
bool InputState::getKeyUp(KeyCode k) const { return validKey(k) && keysUp_[keyIndex(k)]; }
bool InputState::anyKeyDown() const { return std::find(keysDown_.begin(), keysDown_.end(), true) != keysDown_.end(); }

void InputState::capture(int pointerId) {
    if (!isCaptured(pointerId)) captured_.push_back(pointerId);
}

bool InputState::isCaptured(int pointerId) const {
    return std::find(captured_.begin(), captured_.end(), pointerId) != captured_.end();
}

}  // namespace qv
