#pragma once

#include "platform/input/InputSource.h"
#include "platform/math/Vec2.h"

#include <vector>

/// Raw input for the next poll of the input system it is added to: keys, focus changes and
/// the pointer as a window or an input script would send them.
class QueuedInput final : public qv::InputSource {
public:
    void send(qv::RawInput::Kind kind, qv::KeyCode key = qv::KeyCode::None) {
        qv::RawInput e;
        e.kind = kind;
        e.key = key;
        pending_.push_back(e);
    }
    /// The pointer (mouse button 0 and finger 0 at once, as a script plays it) at screen pixels;
    /// without `asTouch`, only the mouse (pointer kinds) or only a finger (touch kinds).
    void pointer(qv::RawInput::Kind kind, qv::Vec2 position, bool asTouch = true) {
        qv::RawInput e;
        e.kind = kind;
        e.position = position;
        e.asTouch = asTouch;
        pending_.push_back(e);
    }
    void poll(int, qv::InputState& into) override {
        for (const qv::RawInput& e : pending_) into.feed(e);
        pending_.clear();
    }

private:
    std::vector<qv::RawInput> pending_;
};
