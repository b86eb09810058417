/*
 * Runs a state machine over animation clips, with one current state and clock per layer, and poses
 * the object from them. bind() builds the parameter values and layer states from the controller,
 * and has to run before either is indexed, so parameter access and playback go through it first.
 * Each advance moves a layer's clock, applies its clip, fires the events passed and then looks for
 * a transition. Parameter values are shared by all layers, while state and time belong to one
 * layer.
 */
#include "platform/ui/Animator.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

const char* parameterTypeName(ParameterType t) {
    switch (t) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

/// Seconds into the clip for a time in the state: wrapped when looping, else held at the ends.
float clipTime(const AnimationClip& clip, float time) {
    // Handled first because a length of 0 would make fmod give NaN.
    if (clip.length <= 0.f) return 0.f;
    if (clip.loop) {
        // With a length of 0.5, a time of 1.2 wraps to 0.2. fmod keeps the sign of the time, so
        // running backwards to -0.1 gives -0.1, which the next line turns into 0.4.
        float t = std::fmod(time, clip.length);
        return t < 0.f ? t + clip.length : t;
    }
    return std::min(std::max(time, 0.f), clip.length);
}

}  // namespace

// Only the settings are visited. Parameter values and layer states are run-time data that bind()
// derives from the controller.
void Animator::visitFields(FieldVisitor& v) {
    field(v, "controller", controller);
    field(v, "updateMode", updateMode, {"Normal", "UnscaledTime"});
    field(v, "speed", speed);
    field(v, "events", events);
}

// The state is held by name, so an event applies to a state of that name in whichever layer plays
// it.
void Animator::Event::visitFields(FieldVisitor& v) {
    field(v, "state", state);
    field(v, "time", time);
    field(v, "calls", calls, BindingArg::None);
}

// Does nothing while the controller pointer is unchanged, so it is cheap to call often and keeps
// the current values. It is const, and the members it fills are mutable, because reading a
// parameter or state may be the first use after the controller field was assigned. Without a
// controller both lists stay empty.
void Animator::bind() const {
    const AnimatorController* c = controller.get();
    if (c == bound_) return;
    bound_ = c;
    values_.clear();
    layers_.clear();
    if (!c) return;
    for (const auto& p : c->parameters) values_.push_back(p.defaultValue);
    for (const auto& l : c->layers) layers_.push_back({l.defaultState, 0.f});
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
    controller = AssetRef<AnimatorController>(std::move(c));
    bind();
}

// The one lookup behind the typed setters and getters. It binds first, so the index it returns
// fits values_. The word in use ends the log line, as in "to set" or "to read".
int Animator::parameter(const std::string& name, ParameterType type, const char* use) const {
    bind();
    const AnimatorController* c = bound_;
    int i = c ? c->parameterIndex(name) : -1;
    // A missing controller also gives -1, so the first test keeps c from being dereferenced when
    // it is null.
    if (i < 0 || c->parameters[i].type != type) {
        Log::info("[ui] Animator on \"" + gameObject().name() + "\": no " + parameterTypeName(type) + " parameter \"" + name +
                  "\" to " + use);
        return -1;
    }
    return i;
}

void Animator::setFloat(const std::string& name, float value) {
    if (int i = parameter(name, ParameterType::Float, "set"); i >= 0) values_[i] = value;
}
float Animator::getFloat(const std::string& name) const {
    int i = parameter(name, ParameterType::Float, "read");
    return i >= 0 ? values_[i] : 0.f;
}
void Animator::setInteger(const std::string& name, int value) {
    if (int i = parameter(name, ParameterType::Int, "set"); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    int i = parameter(name, ParameterType::Int, "read");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::setBool(const std::string& name, bool value) {
    if (int i = parameter(name, ParameterType::Bool, "set"); i >= 0) values_[i] = value ? 1.f : 0.f;
}
bool Animator::getBool(const std::string& name) const {
    int i = parameter(name, ParameterType::Bool, "read");
    return i >= 0 && values_[i] != 0.f;
}
void Animator::setTrigger(const std::string& name) {
    if (int i = parameter(name, ParameterType::Trigger, "set"); i >= 0) values_[i] = 1.f;
}
void Animator::resetTrigger(const std::string& name) {
    if (int i = parameter(name, ParameterType::Trigger, "reset"); i >= 0) values_[i] = 0.f;
}
bool Animator::hasParameter(const std::string& name) const {
    bind();
    return bound_ && bound_->parameterIndex(name) >= 0;
}

// Null means no controller or no such layer. The state index itself is not checked: it has to come
// from the controller's own data, as the default state, a name lookup or a transition's target.
const AnimatorController::State* Animator::stateOf(int layer) const {
    bind();
    if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    return &bound_->layers[layer].states[layers_[layer].state];
}

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    bind();
    if (!bound_) {
        // Callers play every frame (a cover's transition); one line tells the content fault.
        if (!reportedNoController_)
            Log::info("[ui] Animator on \"" + gameObject().name() + "\": no controller to play \"" + stateName + "\"");
        reportedNoController_ = true;
        return;
    }
    // A negative layer searches all of them in order and stops at the first that has the state. A
    // layer past the end leaves the loop without a pass and is logged like an unknown state.
    int first = layer < 0 ? 0 : layer, last = layer < 0 ? static_cast<int>(layers_.size()) - 1 : layer;
    for (int l = first; l <= last && l < static_cast<int>(layers_.size()); ++l) {
        int s = bound_->layers[l].stateIndex(stateName);
        if (s < 0) continue;
        layers_[l].state = s;
        // Converts passes to seconds: 0.5 in a state 0.4 long starts at 0.2. The clock is set even
        // if the layer is already in this state, so playing it again restarts it.
        layers_[l].time = normalizedTime * bound_->layers[l].states[s].length();
        applyState(l);
        return;
    }
    Log::info("[ui] Animator on \"" + gameObject().name() + "\": no state \"" + stateName + "\"");
}

bool Animator::isInState(const std::string& stateName, int layer) const {
    // Without a state this is false even for an empty name, although currentStateName() then
    // returns an empty string.
    const auto* s = stateOf(layer);
    return s && s->name == stateName;
}

std::string Animator::currentStateName(int layer) const {
    const auto* s = stateOf(layer);
    return s ? s->name : std::string();
}

float Animator::normalizedTime(int layer) const {
    const auto* s = stateOf(layer);
    if (!s) return 0.f;
    // An empty or zero-length state is over as soon as it starts.
    return s->length() > 0.f ? layers_[layer].time / s->length() : 1.f;
}

float Animator::currentStateLength(int layer) const {
    const auto* s = stateOf(layer);
    return s ? s->length() : 0.f;
}

void Animator::update() {
    advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::advance(float seconds) {
    bind();
    if (!bound_) return;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        float from = layers_[l].time;
        // The three factors multiply: 0.02 seconds at speed 2 in a state of speed 1.5 adds 0.06.
        // The clock is not wrapped here, since normalizedTime() and the event passes count on it
        // growing beyond one length; clipTime() wraps it for sampling.
        layers_[l].time += seconds * speed * stateOf(l)->speed;
        applyState(l);
        // Events come before transitions, so those reached in this step still fire for the state
        // being left.
        fireEvents(l, from, layers_[l].time);
        followTransitions(l);
    }
}

// All conditions must hold, and an empty list holds, which lets a transition depend on exit time
// alone. Bools and triggers are stored as 0 or 1, so If and IfNot test against 0.
bool Animator::holds(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If: ok = v != 0.f; break;
        case ConditionMode::IfNot: ok = v == 0.f; break;
        case ConditionMode::Greater: ok = v > c.threshold; break;
        case ConditionMode::Less: ok = v < c.threshold; break;
        case ConditionMode::Equals: ok = v == c.threshold; break;
        case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::followTransitions(int l) {
    const auto& layer = bound_->layers[l];
    LayerState& ls = layers_[l];
    // List order is priority: the first transition that passes is taken and the rest wait for the
    // next advance. A negative from matches any current state, and then canTransitionToSelf
    // decides whether the state may re-enter itself.
    for (const auto& t : layer.transitions) {
        if (t.from >= 0 && t.from != ls.state) continue;
        if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
        // The normalised time is not wrapped, so in a looping state an exit time of 0.9 stays
        // satisfied after the first pass reaches it.
        if (t.hasExitTime && normalizedTime(l) < t.exitTime) continue;
        if (!holds(t)) continue;
        // Only a transition that is taken uses up its triggers. As the values are shared, a
        // trigger cleared here is already gone for the layers that follow in the same advance.
        for (const auto& c : t.conditions)
            if (bound_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter] = 0.f;
        ls.state = t.to;
        ls.time = t.offset * layer.states[t.to].length();
        applyState(l);
        return;
    }
}

void Animator::fireEvents(int l, float from, float to) {
    // A clock that stood still or ran backwards fires nothing.
    if (events.empty() || !(to > from)) return;
    const auto* s = stateOf(l);
    // Name, length and looping are read before any call is made, so a call that switches the state
    // does not change which events match here.
    const std::string name = s->name;
    float length = s->length();
    bool loops = s->clip && s->clip->loop && length > 0.f;
    for (const Event& e : events) {
        if (e.state != name) continue;
        if (!loops) {
            if (from <= e.time && e.time < to) invokeAll(e.calls);
            continue;
        }
        // Each pass of a looping clip holds the event once; a long frame may span several.
        float pass = std::max(0.f, std::ceil((from - e.time) / length));
        // The guard caps the work at 64 passes per event in one step, however long the frame or
        // short the clip.
        for (int guard = 0; guard < 64 && e.time + pass * length < to; ++guard, pass += 1.f)
            if (e.time + pass * length >= from) invokeAll(e.calls);
    }
}

void Animator::applyState(int l) {
    const auto* s = stateOf(l);
    // A state without a clip writes nothing, so the object keeps the pose it had.
    if (s && s->clip) s->clip->apply(gameObject(), clipTime(*s->clip, layers_[l].time));
}

}  // namespace qv
