/*
 * Forwards a component's requests to the current engine's state, which holds the routines and
 * pending delayed calls, and its identity queries to the owning object. A delayed call goes
 * through three steps: defineCall stores it under a name, invoke queues that name with a due time,
 * and the frame's runDueCalls brings it back through runCall. With no current engine, stops and
 * cancels do nothing and queries answer false, while starting a routine or queuing a call logs an
 * error.
 */
#include "platform/scene/Component.h"

#include "platform/scene/EngineState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace qv {

// Ids count up from 0 without gaps because componentCast uses them as indexes into its tables.
std::uint32_t detail::nextComponentTypeId() {
    static std::uint32_t next = 0;
    return next++;
}

// A copy is a fresh component: it keeps the configuration (enabled flag, fields, call
// table) but none of the original's lifecycle, routines or pending calls.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), calls_(other.calls_) {}

// The null name stops routines of every name, so none is resumed for a component that no longer
// exists.
Component::~Component() {
    if (Engine* e = Engine::current()) e->state().stopRoutines(*this, nullptr);
}

// This and the three accessors below dereference the owner unchecked, so they need attach() to
// have run first.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(const std::string& t) const { return owner_->compareTag(t); }

// The flag is stored before sync, which compares the effective state with the last notified one.
// Under an inactive object the flag changes but no hook runs.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Engine* e = Engine::current()) e->state().sync(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::startRoutine(const std::string& name, Routine routine) {
    Engine* e = Engine::current();
    if (!e || !owner_ || owner_->detached()) {
        Log::error("[scene] startRoutine(\"" + name + "\"): " + typeName() + " is not in a running scene");
        return;
    }
    if (!owner_->activeInHierarchy()) {
        Log::error("[scene] startRoutine(\"" + name + "\"): \"" + owner_->name() + "\" is inactive");
        return;
    }
    e->state().startRoutine(*this, name, std::move(routine));
}

void Component::stopRoutine(const std::string& name) {
    if (Engine* e = Engine::current()) e->state().stopRoutines(*this, &name);
}

void Component::stopAllRoutines() {
    if (Engine* e = Engine::current()) e->state().stopRoutines(*this, nullptr);
}

bool Component::isRoutineRunning(const std::string& name) const {
    Engine* e = Engine::current();
    return e && e->state().routineRunning(*this, name);
}

void Component::invoke(const std::string& name, float delaySeconds) {
    if (!calls_.count(name)) {
        Log::error("[scene] invoke: " + std::string(typeName()) + " has no call named \"" + name + "\"");
        return;
    }
    Engine* e = Engine::current();
    if (!e || !owner_ || owner_->detached()) {
        Log::error("[scene] invoke(\"" + name + "\"): " + typeName() + " is not in a running scene");
        return;
    }
    auto& s = e->state();
    // Due times use scaled game time: at time 10 a delay of 2.5 is due at 12.5, and a negative
    // delay counts as 0. The order number breaks ties between equal due times.
    s.calls.push_back({Handle<Component>(this), name, s.time + std::max(0.f, delaySeconds), s.nextCallOrder++});
}

void Component::cancelInvoke(const std::string& name) {
    Engine* e = Engine::current();
    if (!e) return;
    auto& calls = e->state().calls;
    std::erase_if(calls, [&](const Engine::State::PendingCall& p) { return p.target.get() == this && p.name == name; });
}

void Component::cancelInvoke() {
    Engine* e = Engine::current();
    if (!e) return;
    auto& calls = e->state().calls;
    std::erase_if(calls, [&](const Engine::State::PendingCall& p) { return p.target.get() == this; });
}

// A call leaves the queue before it runs, so from inside itself this is true only if another of
// that name is pending.
bool Component::isInvoking(const std::string& name) const {
    Engine* e = Engine::current();
    if (!e) return false;
    auto& calls = e->state().calls;
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Engine::State::PendingCall& p) { return p.target.get() == this && p.name == name; });
}

bool Component::runCall(const std::string& name) {
    auto it = calls_.find(name);
    if (it == calls_.end()) return false;
    // Copied first: the call may redefine itself.
    auto call = it->second;
    safeCall(*this, name.c_str(), [&] { call(*this); });
    return true;
}

}  // namespace qv
