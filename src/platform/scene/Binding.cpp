/*
 * Calls the function bound to an event on its receiver. invokeAll() runs a list of bindings in
 * order, passing each the same event value.
 */
#include "platform/scene/Binding.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace qv {

Binding::Binding() = default;
Binding::Binding(const Binding&) = default;
Binding& Binding::operator=(const Binding&) = default;
Binding::~Binding() = default;

// Does nothing without a receiver or a resolved call. A fixed argument takes precedence over the
// event's value; with neither, the call receives null.
void Binding::invoke(const BindingValue* eventValue) const {
    Component* c = receiver.get();
    if (!c || !resolved.call) return;
    if (resolved.arg == BindingArg::None)
        resolved.call(*c, nullptr);
    else
        resolved.call(*c, argument ? &*argument : eventValue);
}

void invokeAll(const std::vector<Binding>& bindings, const BindingValue* eventValue) {
    for (const Binding& b : bindings) b.invoke(eventValue);
}

const char* bindingArgName(BindingArg arg) {
    switch (arg) {
    case BindingArg::None: return "nothing";
    case BindingArg::Bool: return "a bool";
    case BindingArg::Int: return "an int";
    case BindingArg::Float: return "a float";
    case BindingArg::Text: return "a text";
    }
    return "?";
}

}  // namespace qv
