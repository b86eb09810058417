#pragma once

#include "platform/scene/Log.h"

#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

/// A per-object map from the values of a state enumeration (0, 1, 2, …) to parameterless
/// methods of the owner. The owner keeps its current state in its own field (`State`) and runs
/// the table on it once per frame update or physics step:
///
///     enum class States : int { BEGIN, PLAY, PAUSE, GAMEOVER };
///     States State = States::BEGIN;
///     States StatePrev = States::BEGIN;
///     StateTable<GameManager, States> dictionary;
///
///     void awake() override { dictionary.add(States::BEGIN, &GameManager::Begin); ... }
///     void update() override { dictionary.run(*this, State); }
///
/// Entries are member pointers, not closures over `this`, so a cloned owner's copy of the
/// table calls the clone.
template <class Owner, class E>
    requires std::is_enum_v<E>
class StateTable {
public:
    using Action = void (Owner::*)();

    /// Sets the action of one state; owners fill their table once, one entry per enumerator.
    void add(E state, Action action) {
        if (static_cast<long long>(state) < 0) {
            qv::Log::error("[state] negative state values have no entry: " + std::to_string(static_cast<long long>(state)));
            return;
        }
        auto index = static_cast<std::size_t>(state);
        if (actions_.size() <= index) actions_.resize(index + 1, nullptr);
        actions_[index] = action;
    }

    /// Runs the action of that state. A state without an entry is a fault: it is logged (once
    /// per state) and nothing runs.
    void run(Owner& owner, E state) const {
        auto index = static_cast<std::size_t>(state);
        if (index < actions_.size() && actions_[index]) {
            (owner.*actions_[index])();
            return;
        }
        int value = static_cast<int>(state);
        if (reported_.insert(value).second)
            qv::Log::error(std::string("[state] ") + owner.typeName() + " has no action for state " + std::to_string(value));
    }

private:
    std::vector<Action> actions_;
    mutable std::unordered_set<int> reported_;
};

/// The guarded transition: nothing happens when next equals the current state; otherwise
/// previous takes the old state and state takes next. True when the state changed, so the
/// caller runs its entry effects for next:
///
///     void GameManager::SetState(States NextState) {
///         if (!setStateGuarded(State, StatePrev, NextState)) return;
///         ...entry effects...
///     }
template <class E>
    requires std::is_enum_v<E>
bool setStateGuarded(E& state, E& previous, E next) {
    if (next == state) return false;
    previous = state;
    state = next;
    return true;
}

/// The plain transition: the state takes next unconditionally; no previous state is kept.
template <class E>
    requires std::is_enum_v<E>
void setStatePlain(E& state, E next) {
    state = next;
}
