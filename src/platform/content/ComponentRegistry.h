#pragma once

#include "platform/content/FieldLister.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv {

/// Maps the class names written in scenes and templates to factories. Field names come from
/// each component's visitFields.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& global();

    template <class T>
    void add() {
        T probe;
        factories_[probe.typeName()] = [] { return std::make_unique<T>(); };
    }
    /// A new component of that class, or null for an unknown name.
    std::unique_ptr<Component> create(const std::string& className) const;
    bool has(const std::string& className) const { return factories_.count(className) != 0; }
    std::vector<std::string> classNames() const;
    /// The public fields of a class, in the order it lists them; empty for an unknown name.
    std::vector<FieldInfo> fields(const std::string& className) const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace qv
