#pragma once

#include "platform/scene/Handle.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qv {

class Component;
class GameObject;

/// The kind of a bindable method's one parameter, or of the value a control's event carries.
enum class BindingArg { None, Bool, Int, Float, Text };

/// An argument a binding passes: fixed in content, or the control's own value.
using BindingValue = std::variant<bool, int, float, std::string>;

/// A method that content may call by name; registered beside the component's fields.
struct BindableMethod {
    BindingArg arg = BindingArg::None;
    /// Calls the method on a component of the registered class; the value is null for None.
    std::function<void(Component&, const BindingValue*)> call;
};

/// One call set in content on a control's event or an animation event:
///     {"target": {"ref": 4}, "component": "GameManager", "method": "RestartScene"}
/// with an optional fixed "argument" (true, 3, 0.5 or "text"). A method that takes a value and
/// has no fixed argument gets the event's own value (a toggle's state, a slider's value). The
/// content loader checks the target, component, method and argument, and resolves the call.
struct Binding {
    // Out of line: the handles need their complete types, which include this header.
    Binding();
    Binding(const Binding&);
    Binding& operator=(const Binding&);
    ~Binding();

    Handle<GameObject> target;
    std::string component;
    std::string method;
    std::optional<BindingValue> argument;

    /// Set by the loader once the binding checked out; a binding without it calls nothing.
    Handle<Component> receiver;
    BindableMethod resolved;

    /// Calls the method unless its receiver is gone; eventValue is the event's own value.
    void invoke(const BindingValue* eventValue = nullptr) const;
};

/// Calls every binding of an event in order.
void invokeAll(const std::vector<Binding>& bindings, const BindingValue* eventValue = nullptr);

const char* bindingArgName(BindingArg arg);

}  // namespace qv
