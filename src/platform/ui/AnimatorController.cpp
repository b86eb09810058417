/*
 * Builds an AnimatorController from JSON, stopping at the first error it reports and then giving
 * back null. fromJson wraps parse in a catch; parse reads the parameters, then for each layer its
 * states and after them its transitions. That order is needed because conditions are stored as
 * indices into the parameter list and transitions as indices into the layer's states. The path of
 * the current entry is passed down through the helpers so that each report can say where the
 * trouble sits.
 */
#include "platform/ui/AnimatorController.h"

#include "platform/content/JsonFile.h"
#include "platform/content/LoadReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace qv {
namespace {

using Json = nlohmann::json;
using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

std::optional<ParameterType> parameterType(const std::string& s) {
    if (s == "float") return ParameterType::Float;
    if (s == "int") return ParameterType::Int;
    if (s == "bool") return ParameterType::Bool;
    if (s == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

std::optional<ConditionMode> conditionMode(const std::string& s) {
    if (s == "if") return ConditionMode::If;
    if (s == "ifNot") return ConditionMode::IfNot;
    if (s == "greater") return ConditionMode::Greater;
    if (s == "less") return ConditionMode::Less;
    if (s == "equals") return ConditionMode::Equals;
    if (s == "notEqual") return ConditionMode::NotEqual;
    return std::nullopt;
}

bool isSwitch(ParameterType t) { return t == ParameterType::Bool || t == ParameterType::Trigger; }
bool isSwitchMode(ConditionMode m) { return m == ConditionMode::If || m == ConditionMode::IfNot; }

// A missing key and a value that is not a string both give an empty string, so callers need one
// test for the two. On a j that is not an object, find gives end() and the result is empty as
// well.
std::string str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// Where a bad entry sits: "layers[0].states[2]".
std::string at(const std::string& base, const char* list, std::size_t i) {
    return base + (base.empty() ? "" : ".") + list + "[" + std::to_string(i) + "]";
}

/// The list under key (an empty one when absent); nullopt, reported, when it is not a list.
std::optional<Json> listAt(const Json& j, const char* key, const std::string& where, LoadReport& report) {
    // value() throws when j is not an object, so callers check that first. The default stands in
    // for an absent key only: an explicit null is returned as it is and reported below.
    Json list = j.value(key, Json::array());
    if (list.is_array()) return list;
    report.error(where + (where.empty() ? "" : ".") + key, "must be a list");
    return std::nullopt;
}

// Parameters keep their order in the content, and that position is the index conditions store.
bool parseParameters(const Json& json, AnimatorController& c, LoadReport& report) {
    auto paramsList = listAt(json, "parameters", "", report);
    if (!paramsList) return false;
    const Json& params = *paramsList;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Json& jp = params[i];
        auto type = jp.is_object() ? parameterType(str(jp, "type")) : std::nullopt;
        std::string name = jp.is_object() ? str(jp, "name") : "";
        if (name.empty() || !type) {
            report.error(at("", "parameters", i), "needs a name and a type (float, int, bool, trigger)");
            return false;
        }
        // Lookups return the first match, so a second parameter of the same name could never be
        // reached by a condition.
        if (c.parameterIndex(name) >= 0) {
            report.error(at("", "parameters", i), "duplicate parameter \"" + name + "\"");
            return false;
        }
        AnimatorController::Parameter p{name, *type, 0.f};
        // True is stored as 1 and false as 0, and a number as a float whatever the declared type.
        // Any other JSON type leaves the default at 0.
        if (auto d = jp.find("default"); d != jp.end()) {
            if (d->is_boolean()) p.defaultValue = d->get<bool>() ? 1.f : 0.f;
            else if (d->is_number()) p.defaultValue = d->get<float>();
        }
        c.parameters.push_back(p);
    }
    return true;
}

bool parseStates(const Json& jl, const std::string& where, AnimatorController::Layer& layer, LoadReport& report,
                 const AnimatorController::ClipLoader& loadClip) {
    auto statesList = listAt(jl, "states", where, report);
    if (!statesList) return false;
    const Json& states = *statesList;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Json& js = states[i];
        std::string sw = at(where, "states", i);
        AnimatorController::State s;
        s.name = js.is_object() ? str(js, "name") : "";
        // States are pushed as they are read, so of two equal names the later one is reported. An
        // entry that is not an object has an empty name and also stops here, before js.value below
        // could throw on it.
        if (s.name.empty() || layer.stateIndex(s.name) >= 0) {
            report.error(sw, "a state needs a unique name");
            return false;
        }
        s.speed = js.value("speed", 1.f);
        // JSON has no literal for infinity, but a number such as 1e39 fits a double and not a
        // float. Zero and negative speeds pass.
        if (!std::isfinite(s.speed)) {
            report.error(sw + ".speed", "must be a finite number");
            return false;
        }
        // No "clip" key leaves the pointer null, which is an empty state. A string goes to
        // loadClip, and anything else is parsed as an inline clip, so inline clips work even when
        // no loader was given.
        if (auto clip = js.find("clip"); clip != js.end()) {
            if (clip->is_string()) {
                s.clip = loadClip ? loadClip(clip->get<std::string>()) : nullptr;
                if (!s.clip) {
                    report.error(sw + ".clip", "cannot load clip \"" + clip->get<std::string>() + "\"");
                    return false;
                }
            } else {
                s.clip = AnimationClip::fromJson(*clip, report, sw + ".clip");
                // The clip parser was handed the report and this path, so no second message is
                // added here.
                if (!s.clip) return false;
            }
        }
        layer.states.push_back(std::move(s));
    }
    if (layer.states.empty()) {
        report.error(where, "a layer needs at least one state");
        return false;
    }
    std::string def = str(jl, "defaultState");
    // Looked up after the whole list is read, so the default may stand anywhere in it. Without a
    // name it is state 0, which exists because an empty list was refused above.
    layer.defaultState = def.empty() ? 0 : layer.stateIndex(def);
    if (layer.defaultState < 0) {
        report.error(where + ".defaultState", "no state \"" + def + "\"");
        return false;
    }
    return true;
}

bool parseConditions(const Json& jt, const std::string& where, const AnimatorController& c,
                     AnimatorController::Transition& t, LoadReport& report) {
    auto condsList = listAt(jt, "conditions", where, report);
    if (!condsList) return false;
    const Json& conds = *condsList;
    for (std::size_t i = 0; i < conds.size(); ++i) {
        const Json& jc = conds[i];
        std::string cw = at(where, "conditions", i);
        // A missing parameter name becomes an empty string, which parseParameters never admits, so
        // it ends as -1 like an unknown name.
        int param = jc.is_object() ? c.parameterIndex(str(jc, "parameter")) : -1;
        auto mode = jc.is_object() ? conditionMode(str(jc, "mode")) : std::nullopt;
        if (param < 0 || !mode) {
            report.error(cw, "needs a known parameter and a mode (if, ifNot, greater, less, equals, notEqual)");
            return false;
        }
        // Type and mode must fall on the same side. A bool with "if" compares true with true and
        // passes; an int with "if" compares false with true and is reported.
        if (isSwitch(c.parameters[param].type) != isSwitchMode(*mode)) {
            report.error(cw, "mode does not fit the type of \"" + c.parameters[param].name + "\"");
            return false;
        }
        t.conditions.push_back({param, *mode, jc.value("value", 0.f)});
    }
    return true;
}

bool parseTransitions(const Json& jl, const std::string& where, const AnimatorController& c,
                      AnimatorController::Layer& layer, LoadReport& report) {
    auto transitionsList = listAt(jl, "transitions", where, report);
    if (!transitionsList) return false;
    const Json& transitions = *transitionsList;
    // Two lists put the "Any" transitions in front while keeping the content's order within each
    // group: A to B, Any to C, B to C is stored as Any to C, A to B, B to C.
    std::vector<AnimatorController::Transition> fromAny, fromState;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Json& jt = transitions[i];
        std::string tw = at(where, "transitions", i);
        if (!jt.is_object()) {
            report.error(tw, "a transition must be an object");
            return false;
        }
        AnimatorController::Transition t;
        std::string from = str(jt, "from");
        // -1 means both "from any state" and "no such state", so the test below also compares the
        // text. The word "Any" is taken before the lookup, so a state of that name cannot be a
        // source.
        t.from = from == "Any" ? -1 : layer.stateIndex(from);
        t.to = layer.stateIndex(str(jt, "to"));
        if ((t.from < 0 && from != "Any") || t.to < 0) {
            report.error(tw, "\"from\" and \"to\" must name states of the layer (\"from\" may be \"Any\")");
            return false;
        }
        if (!parseConditions(jt, tw, c, t, report)) return false;
        // The flag records that a number was given, so an exit time of 0 still counts. A value of
        // another type is ignored, and the transition is then refused unless it has conditions.
        if (auto e = jt.find("exitTime"); e != jt.end() && e->is_number()) {
            t.hasExitTime = true;
            t.exitTime = e->get<float>();
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            report.error(tw, "a transition needs conditions or an exit time");
            return false;
        }
        t.offset = jt.value("offset", 0.f);
        t.canTransitionToSelf = jt.value("canTransitionToSelf", false);
        (t.from < 0 ? fromAny : fromState).push_back(t);
    }
    layer.transitions = std::move(fromAny);
    layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
    return true;
}

}  // namespace

int AnimatorController::Layer::stateIndex(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& json, LoadReport& report,
                                                                 const ClipLoader& loadClip) {
    // A value of the wrong JSON type (a speed given as text) throws inside nlohmann; it is
    // bad content like any other and must not escape the loader.
    try {
        return parse(json, report, loadClip);
    } catch (const Json::exception& e) {
        // Only the JSON library's exceptions land here; one of another type, thrown by loadClip
        // for instance, passes on to the caller. The half-built controller is already released, as
        // parse held it in a shared_ptr.
        report.fileError(std::string("malformed controller: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const Json& json, LoadReport& report,
                                                              const ClipLoader& loadClip) {
    if (!json.is_object()) {
        report.fileError("a controller must be a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    if (!parseParameters(json, *c, report)) return nullptr;
    const Json layers = json.value("layers", Json::array());
    if (!layers.is_array() || layers.empty()) {
        report.error("layers", "a controller needs at least one layer");
        return nullptr;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        std::string where = at("", "layers", i);
        if (!layers[i].is_object()) {
            report.error(where, "a layer must be an object");
            return nullptr;
        }
        Layer layer;
        layer.name = str(layers[i], "name");
        // The || stops at the first failure, so transitions are never resolved against a half-read
        // state list. The layer joins the controller only when both parsers succeed.
        if (!parseStates(layers[i], where, layer, report, loadClip) ||
            !parseTransitions(layers[i], where, *c, layer, report))
            return nullptr;
        c->layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace qv
