#pragma once

#include "platform/input/InputSource.h"

#include <vector>

/// Raw input for the next poll of the input system it is added to: keys and focus changes
/// as a window would send them.
class QueuedInput final : public qv::InputSource {
public:
    void send(qv::RawInput::Kind kind, qv::KeyCode key = qv::KeyCode::None) {
        qv::RawInput e;
        e.kind = kind;
        e.key = key;
        pending_.push_back(e);
    }
    void poll(int, qv::InputState& into) override {
        for (const qv::RawInput& e : pending_) into.feed(e);
        pending_.clear();
    }

private:
    std::vector<qv::RawInput> pending_;
};
