/*
 * Looks up component factories and bindable methods by class name, answering an unknown name with
 * null or an empty list.
 */
#include "platform/content/ComponentRegistry.h"

namespace qv {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& className) const {
    auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::classNames() const {
    std::vector<std::string> names;
    // The map is sorted, so names come out in alphabetical order, not in order of registration.
    for (auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

std::vector<FieldInfo> ComponentRegistry::fields(const std::string& className) const {
    // Fields are known only to an instance's visitFields, so a temporary component is created and
    // visited by the lister.
    std::unique_ptr<Component> probe = create(className);
    if (!probe) return {};
    FieldLister lister;
    probe->visitFields(lister);
    return lister.fields();
}

const BindableMethod* ComponentRegistry::bindable(const std::string& className, const std::string& method) const {
    auto cls = methods_.find(className);
    if (cls == methods_.end()) return nullptr;
    auto it = cls->second.find(method);
    // The pointer refers into the registry's own map, so callers must not free it.
    return it == cls->second.end() ? nullptr : &it->second;
}

}  // namespace qv
