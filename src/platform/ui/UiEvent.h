#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace qv {

/// A list of listeners for a control's event (a click, a changed value). Listeners are run-time
/// bindings made by code, so a cloned control starts with none: a copied lambda could still
/// point at the original's owner.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    /// Adds a listener; returns an id for removeListener.
    int addListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Calls the listeners in the order they were added. A listener may add or remove listeners
    /// (or destroy the control): the call works on a copy taken before the first one runs.
    void invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.call(args...);
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace qv
