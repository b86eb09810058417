#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/content/LoadReport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class GameObject;
class ResourceFolder;

/// Builds the objects of one scene or template file:
///
///     {"objects": [{"id": 1, "name": "Jelly", "tag": "Player", "layer": 0, "active": true,
///                   "parent": null, "position": [0, 6, 0], "rotation": 0, "scale": [1, 1, 1],
///                   "components": [{"type": "Rigidbody2D", "enabled": true, "fields": {...}}]}]}
///
/// Ids are local to the file (integers or strings). References {"ref": id} (optionally with
/// "component": "Class") are resolved once every object exists. In a template the first
/// object is the root; an object without a parent hangs directly below it.
///
/// Objects are made in file order. Nothing wakes here: the objects belong to a scene that is
/// still loading or to a detached template, so awake/onEnable run later, in creation order.
/// A bad entry is reported and skipped.
class ObjectFileLoader {
public:
    enum class Kind { Scene, Template };
    using MakeObject = std::function<GameObject*(const std::string& name)>;

    /// resources resolves asset fields; it may be null when the file has none.
    ObjectFileLoader(const ComponentRegistry& registry, ResourceFolder* resources, LoadReport& report)
        : registry_(registry), resources_(resources), report_(report) {}

    /// The objects made, in file order; nothing when the file is not an object list at all.
    std::optional<std::vector<GameObject*>> build(const nlohmann::json& doc, const MakeObject& make, Kind kind);

private:
    struct Entry;
    void makeObjects(const nlohmann::json& objects, const MakeObject& make, std::vector<Entry>& entries);
    void linkParents(std::vector<Entry>& entries, Kind kind);
    void addComponents(std::vector<Entry>& entries);
    void resolveReferences();
    void resolveBindings();
    GameObject* findId(const nlohmann::json& id) const;

    const ComponentRegistry& registry_;
    ResourceFolder* resources_;
    LoadReport& report_;
    std::map<std::string, GameObject*> ids_;  // by the id's JSON text
    std::vector<JsonFieldReader::PendingReference> pending_;
    std::vector<JsonFieldReader::PendingBinding> pendingBindings_;
};

}  // namespace qv
