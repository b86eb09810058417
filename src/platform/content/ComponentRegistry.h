#pragma once

#include "platform/content/FieldLister.h"
#include "platform/scene/Binding.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv {

/// Maps the class names written in scenes and templates to factories. Field names come from
/// each component's visitFields.
///
/// A component registers once, and names there the methods that content may bind to
/// controls and animation events (no parameter, or one bool, int, float or text):
///     registry.add<GameManager>().bindable("RestartScene", &GameManager::RestartScene);
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Methods = std::map<std::string, BindableMethod>;

    /// What add() returns, to declare the class's bindable methods.
    template <class T>
    class Registration {
    public:
        Registration(Methods& methods, std::vector<std::string>& reads) : methods_(methods), reads_(reads) {}
        /// A resource the class reads by name in code: a template, or every asset in a folder
        /// (a path ending in '/'). It is read ahead, off the main thread, with a scene that holds
        /// the class (ResourceFolder::prepare), as what the scene's file names is.
        Registration& reads(const char* resource) {
            reads_.emplace_back(resource);
            return *this;
        }
        Registration& bindable(const char* name, void (T::*m)()) {
            return put(name, BindingArg::None, [m](Component& c, const BindingValue*) { (static_cast<T&>(c).*m)(); });
        }
        Registration& bindable(const char* name, void (T::*m)(bool)) { return withValue<bool>(name, BindingArg::Bool, m); }
        Registration& bindable(const char* name, void (T::*m)(int)) { return withValue<int>(name, BindingArg::Int, m); }
        Registration& bindable(const char* name, void (T::*m)(float)) { return withValue<float>(name, BindingArg::Float, m); }
        Registration& bindable(const char* name, void (T::*m)(const std::string&)) {
            return withValue<std::string>(name, BindingArg::Text, m);
        }

    private:
        template <class V, class M>
        Registration& withValue(const char* name, BindingArg arg, M m) {
            return put(name, arg, [m](Component& c, const BindingValue* v) { (static_cast<T&>(c).*m)(std::get<V>(*v)); });
        }
        Registration& put(const char* name, BindingArg arg, std::function<void(Component&, const BindingValue*)> call) {
            methods_[name] = BindableMethod{arg, std::move(call)};
            return *this;
        }
        Methods& methods_;
        std::vector<std::string>& reads_;
    };

    static ComponentRegistry& global();

    template <class T>
    Registration<T> add() {
        T probe;
        std::string name = probe.typeName();
        factories_[name] = [] { return std::make_unique<T>(); };
        return Registration<T>(methods_[name], reads_[name]);
    }
    /// A new component of that class, or null for an unknown name.
    std::unique_ptr<Component> create(const std::string& className) const;
    bool has(const std::string& className) const { return factories_.count(className) != 0; }
    std::vector<std::string> classNames() const;
    /// The public fields of a class, in the order it lists them; empty for an unknown name.
    std::vector<FieldInfo> fields(const std::string& className) const;
    /// The method of that class that content may call by that name, or null.
    const BindableMethod* bindable(const std::string& className, const std::string& method) const;
    /// The resources each class declared it reads in code (Registration::reads), by class.
    const std::map<std::string, std::vector<std::string>>& reads() const { return reads_; }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, Methods> methods_;
    std::map<std::string, std::vector<std::string>> reads_;
};

}  // namespace qv
