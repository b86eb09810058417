#pragma once

#include "platform/ui/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class LoadReport;

/// An animation controller asset: parameters, and layers of named states joined by
/// transitions on parameter conditions. Animators share one controller and keep their own
/// parameter values and state times.
///
/// JSON ("anim/UICanvas.controller.json"):
///     { "parameters": [ { "name": "StateInt", "type": "int", "default": 0 },
///                       { "name": "Remove", "type": "bool" } ],
///       "layers": [ { "name": "Base", "defaultState": "Begin",
///         "states": [ { "name": "Begin", "clip": "anim/Begin.anim.json" },
///                     { "name": "Play", "clip": { "loop": false, "curves": [ … ] }, "speed": 1 } ],
///         "transitions": [
///           { "from": "Any", "to": "Play", "conditions": [ { "parameter": "StateInt", "mode": "equals", "value": 1 } ] },
///           { "from": "Intro", "to": "Idle", "exitTime": 1 } ] } ] }
/// Parameter types: "float", "int", "bool", "trigger". Condition modes: "if", "ifNot" (bool,
/// trigger), "greater", "less", "equals", "notEqual" (int, float). A transition from "Any"
/// leaves whatever state is playing, but never re-enters the state it leads to unless
/// "canTransitionToSelf" is true. "exitTime" (normalised) holds a transition until the state
/// has played that far; "offset" is the normalised time the next state starts at. A clip is
/// inline or a resource path.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.f;  // ints and bools as 0/1
    };
    struct Condition {
        int parameter = 0;  // index into parameters
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.f;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.f;
        float offset = 0.f;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // null: an empty state
        float speed = 1.f;
        /// Seconds one pass of the state lasts (its clip's length; 0 for an empty state).
        float length() const { return clip ? clip->length : 0.f; }
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> transitions;  // "Any" transitions are checked first
        /// The state's index, or -1.
        int stateIndex(const std::string& name) const;
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    /// The parameter's index, or -1.
    int parameterIndex(const std::string& name) const;

    /// Loads clips named by resource path.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;
    /// Parses a controller; null (with the reason in the report) on bad data.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& json, LoadReport& report,
                                                        const ClipLoader& loadClip);

private:
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& json, LoadReport& report,
                                                     const ClipLoader& loadClip);
};

}  // namespace qv
