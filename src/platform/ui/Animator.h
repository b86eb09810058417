#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/Binding.h"
#include "platform/scene/Component.h"
#include "platform/ui/AnimatorController.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {

/// Plays an animation controller on its object: keeps the parameter values, the state and
/// time of each layer, follows the transitions whose conditions hold, and applies the current
/// state's clip to the object and its descendants each frame update.
///
/// Events ("events" in content) call bindings when a state's time passes a point of its clip:
///     {"state": "Open", "time": 0.25, "calls": [{"target": {"ref": 7}, "component": "displayEffect",
///                                               "method": "SpawnEffect"}]}
/// An event fires when the state's time goes from before its time to at or past it, so an
/// event at 0 fires on the first update of the state; a looping clip fires it on every pass.
///
/// Time: each update advances by the frame's scaled delta (Normal) or its real delta
/// (UnscaledTime, for panels that must animate while the game is paused), times speed and the
/// state's own speed. A looping clip wraps; a clip that does not loop rests on its last frame.
/// Transitions are checked after the state has advanced, once per layer per update; the new
/// state is applied in the same update.
class Animator final : public Component {
    QV_COMPONENT(Animator)
public:
    enum class UpdateMode { Normal, UnscaledTime };
    struct Event {
        std::string state;
        float time = 0.f;  // seconds into the state's clip
        std::vector<Binding> calls;
        void visitFields(FieldVisitor& v);
    };

    AssetRef<AnimatorController> controller;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.f;
    std::vector<Event> events;

    void visitFields(FieldVisitor& v) override;
    void awake() override { bind(); }
    void update() override;

    /// Uses that controller from its default states, with its parameters at their defaults.
    void setController(std::shared_ptr<AnimatorController> c);

    // Parameters. Unknown names and wrong types are logged and change nothing; reads give 0.
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// Set until a transition that tests it is taken.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;

    /// Jumps to the state at that normalised time (1 is one full pass) and applies it at once.
    /// layer -1 takes the first layer that has the state. An unknown state is logged.
    void play(const std::string& stateName, int layer = -1, float normalizedTime = 0.f);
    bool isInState(const std::string& stateName, int layer = 0) const;
    /// Empty when there is no controller or no such layer.
    std::string currentStateName(int layer = 0) const;
    /// Time in the current state over its length; passes 1 after a full pass and keeps growing.
    float normalizedTime(int layer = 0) const;
    /// Seconds one pass of the current state lasts.
    float currentStateLength(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    /// Moves every layer on by that many seconds (before speed), follows transitions and
    /// applies the clips; update() calls it with the frame's delta.
    void advance(float seconds);

private:
    struct LayerState {
        int state = 0;
        float time = 0.f;  // seconds into the state
    };
    /// Matches the run-time state to the controller (after content assigned it, or a change).
    void bind() const;
    const AnimatorController::State* stateOf(int layer) const;
    /// Index of a parameter of that type, or -1 (logged).
    int parameter(const std::string& name, AnimatorController::ParameterType type, const char* use) const;
    bool holds(const AnimatorController::Transition& t) const;
    void applyState(int layer);
    void followTransitions(int layer);
    /// Fires the events of the layer's state whose time lies in [from, to) of the state's time.
    void fireEvents(int layer, float from, float to);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<float> values_;
    mutable std::vector<LayerState> layers_;
    bool reportedNoController_ = false;
};

}  // namespace qv
