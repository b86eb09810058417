/*
 * Turns a parsed scene or template document into objects in passes over the whole list: make the
 * objects and note their ids, link parents, add components, then resolve references and bindings.
 * The order matters, because an entry may name an object that stands later in the file, and a
 * reference may name a component that a later entry adds. The passes share the id table and two
 * lists of pending work, which hold raw pointers to the handles and bindings just read.
 */
#include "platform/content/ObjectFileLoader.h"

#include "platform/content/ContentRanges.h"
#include "platform/content/JsonFile.h"
#include "platform/math/Vec3.h"
#include "platform/scene/GameObject.h"

#include <climits>

namespace qv {

using nlohmann::json;

namespace {
/// What an object entry says about the object itself, read like a component's fields.
struct ObjectHeader {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0.f;  // degrees
    Vec3 scale{1.f, 1.f, 1.f};

    // Goes through the same field calls as a component, so a wrong type is reported and the
    // default above stays. Position and scale are also held to a range here; a component added
    // later may narrow the scale further.
    void visitFields(FieldVisitor& v) {
        field(v, "name", name);
        field(v, "tag", tag);
        field(v, "layer", layer);
        field(v, "active", active);
        field(v, "position", position, ContentRanges::position);
        field(v, "rotation", rotation);
        field(v, "scale", scale, ContentRanges::scale);
    }
};

// Fractions, booleans and null are no ids. The callers report them, except a null parent, which
// linkParents takes as no parent.
bool isId(const json& j) { return j.is_number_integer() || j.is_string(); }
}  // namespace

// One object of the file. j points into the document passed to build, which must stay unchanged
// until the last pass is over. In the list that makeObjects fills, object is not null.
struct ObjectFileLoader::Entry {
    const json* j;
    std::string path;  // "objects[3]"
    GameObject* object = nullptr;
};

std::optional<std::vector<GameObject*>> ObjectFileLoader::build(const json& doc, const MakeObject& make, Kind kind) {
    // Ids count for one file only, and a build that ended in an exception may have left pointers
    // to things that no longer exist.
    ids_.clear();
    pending_.clear();
    pendingBindings_.clear();
    // find is called only on an object; for other documents the is_object test below decides
    // before the iterators are compared.
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
        report_.fileError("expected {\"objects\": [...]}");
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") report_.fileError("unknown key \"" + it.key() + "\"");

    std::vector<Entry> entries;
    makeObjects(*objects, make, entries);
    linkParents(entries, kind);
    addComponents(entries);
    resolveReferences();
    resolveBindings();

    // Skipped entries leave no gap: if objects[1] of three was bad, the result has two objects and
    // the second one is objects[2].
    std::vector<GameObject*> built;
    for (const Entry& e : entries) built.push_back(e.object);
    return built;
}

void ObjectFileLoader::makeObjects(const json& objects, const MakeObject& make, std::vector<Entry>& entries) {
    JsonFieldReader reader(report_, resources_);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The path keeps the index in the file, so messages stay right after earlier entries were
        // skipped.
        Entry e{&objects[i], "objects[" + std::to_string(i) + "]"};
        if (!e.j->is_object()) {
            report_.error(e.path, "expected an object, got " + describeJson(*e.j));
            continue;
        }
        // The id is checked before anything is made, so a bad one leaves no object behind. On a
        // duplicate the first object keeps the id. The key is the JSON text, where the string "1"
        // keeps its quotes and the integer 1 has none, so the two are different ids.
        auto id = e.j->find("id");
        if (id != e.j->end()) {
            if (!isId(*id)) {
                report_.error(e.path + ".id", "expected an integer or a string, got " + describeJson(*id));
                continue;
            }
            if (ids_.count(id->dump())) {
                report_.error(e.path + ".id", "duplicate id " + id->dump());
                continue;
            }
        }
        ObjectHeader header;
        // The three keys named here are read by this class itself and would otherwise be reported
        // as unknown.
        reader.read(*e.j, e.path, [&header](FieldVisitor& v) { header.visitFields(v); }, {"id", "parent", "components"});
        e.object = make(header.name);
        if (!e.object) {
            report_.error(e.path, "the object could not be made");
            continue;
        }
        e.object->setActiveFlag(header.active);
        e.object->setTag(header.tag);
        e.object->setLayer(header.layer);
        e.object->transform().setLocalPosition(header.position);
        e.object->transform().setLocalRotation(header.rotation);
        e.object->transform().setLocalScale(header.scale);
        // Noted only once the object exists, so the table holds no null.
        if (id != e.j->end()) ids_[id->dump()] = e.object;
        entries.push_back(std::move(e));
    }
}

void ObjectFileLoader::linkParents(std::vector<Entry>& entries, Kind kind) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        auto parentId = e.j->find("parent");
        if (parentId == e.j->end() || parentId->is_null()) continue;
        std::string entry = e.path + ".parent";
        // Entry 0 is the first object that was made, which need not be objects[0]: if that one was
        // skipped, the next one became the root.
        if (kind == Kind::Template && i == 0) {
            report_.error(entry, "a template's first object is its root and has no parent");
            continue;
        }
        if (!isId(*parentId)) {
            report_.error(entry, "expected an id, got " + describeJson(*parentId));
            continue;
        }
        GameObject* parent = findId(*parentId);
        if (!parent) {
            report_.error(entry, "no object with id " + parentId->dump());
            continue;
        }
        // A loop in the tree is refused. If object 1 was already linked below 2 and 2 then names 1
        // as its parent, 1 is a child of 2, so the entry is reported and 2 keeps the parent it
        // had.
        if (parent == e.object || parent->transform().isChildOf(e.object->transform())) {
            report_.error(entry, "id " + parentId->dump() + " is the object itself or one of its children");
            continue;
        }
        e.object->transform().setParent(&parent->transform(), false);
    }
}

void ObjectFileLoader::addComponents(std::vector<Entry>& entries) {
    JsonFieldReader reader(report_, resources_);
    for (Entry& e : entries) {
        auto components = e.j->find("components");
        if (components == e.j->end()) continue;
        if (!components->is_array()) {
            report_.error(e.path + ".components", "expected a list, got " + describeJson(*components));
            continue;
        }
        for (std::size_t k = 0; k < components->size(); ++k) {
            const json& c = (*components)[k];
            std::string entry = e.path + ".components[" + std::to_string(k) + "]";
            // For a value that is not an object, type is set to c.end(), so the one test below
            // covers that case too.
            auto type = c.is_object() ? c.find("type") : c.end();
            if (type == c.end() || !type->is_string()) {
                report_.error(entry, "expected {\"type\": \"Class\", ...}, got " + describeJson(c));
                continue;
            }
            const std::string& className = type->get_ref<const std::string&>();
            std::unique_ptr<Component> component = registry_.create(className);
            if (!component) {
                report_.error(entry, "unknown class \"" + className + "\"");
                continue;
            }
            // The enabled flag stands beside the type and not among the fields, so it is read on
            // its own. The component's fields come from the nested object, under a path of their
            // own.
            bool enabled = true;
            reader.read(c, entry, [&enabled](FieldVisitor& v) { field(v, "enabled", enabled); }, {"type", "fields"});
            if (auto fields = c.find("fields"); fields != c.end()) {
                Component* raw = component.get();
                reader.read(*fields, entry + ".fields", [raw](FieldVisitor& v) { raw->visitFields(v); });
            }
            // Both lists are emptied after each component, even one that is refused below. The
            // reader is shared between components, and leftovers would be counted with the next
            // one that is accepted.
            std::vector<JsonFieldReader::PendingReference> refs = reader.takeReferences();
            std::vector<JsonFieldReader::PendingBinding> bindings = reader.takeBindings();
            Component* added = e.object->addComponentInstance(std::move(component));
            // Refused components are gone, and so are the handles their references pointed into.
            if (!added) continue;
            added->setEnabled(enabled);
            // The range is applied to the scale as it stands now, so when two components of an
            // object have one, the second narrows what the first left.
            if (const Range<float>* range = added->objectScaleRange()) {
                Vec3 scale = e.object->transform().localScale();
                reader.holdEachAxis(e.path + ".scale", scale, *range);
                e.object->transform().setLocalScale(scale);
            }
            for (auto& r : refs) pending_.push_back(std::move(r));
            for (auto& b : bindings) pendingBindings_.push_back(std::move(b));
        }
    }
}

// Null when the id is unknown. A null JSON value finds nothing either, because isId keeps it out
// of the table.
GameObject* ObjectFileLoader::findId(const json& id) const {
    auto it = ids_.find(id.dump());
    return it == ids_.end() ? nullptr : it->second;
}

void ObjectFileLoader::resolveReferences() {
    for (const JsonFieldReader::PendingReference& r : pending_) {
        GameObject* target = findId(r.target);
        if (!target) {
            report_.error(r.entry, "no object with id " + r.target.dump());
            continue;
        }
        // The class name must equal typeName() exactly. Of two components of that class the first
        // is taken, and the second is not tried even if the field refuses the first.
        if (!r.component.empty()) {
            Component* found = nullptr;
            for (const auto& c : target->components())
                if (r.component == c->typeName()) {
                    found = c.get();
                    break;
                }
            if (!found) {
                report_.error(r.entry, "object " + r.target.dump() + " has no " + r.component);
            } else if (!r.handle->assign(found)) {
                report_.error(r.entry, "a " + r.component + " does not fit this field");
            }
            continue;
        }
        // A plain {"ref": id} names the object, or its first component that fits the field.
        bool fitted = r.handle->assign(target);
        // The object itself was tried above. The loop stops at the first component the handle
        // accepts, so the order of the components decides when several would fit.
        for (auto it = target->components().begin(); !fitted && it != target->components().end(); ++it)
            fitted = r.handle->assign(it->get());
        if (!fitted) report_.error(r.entry, "object " + r.target.dump() + " has nothing that fits this field");
    }
    // The handles belong to components that may be destroyed later, so no pointer to them is kept.
    pending_.clear();
}

namespace {
/// The fixed argument as the method's parameter kind, or nothing when it does not fit.
std::optional<BindingValue> argumentAs(BindingArg kind, const json& j) {
    // A value of another kind is refused, not converted: the text "5" does not fit Int, and
    // neither does 5.0, which the parser stores as a floating-point number. Float is wider and
    // takes integers, so 2 becomes 2.0. A method without a parameter accepts no fixed argument.
    switch (kind) {
    case BindingArg::Bool:
        if (j.is_boolean()) return BindingValue(j.get<bool>());
        break;
    case BindingArg::Int:
        if (j.is_number_integer() && j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX)
            return BindingValue(static_cast<int>(j.get<std::int64_t>()));
        break;
    case BindingArg::Float:
        if (j.is_number()) return BindingValue(j.get<float>());
        break;
    case BindingArg::Text:
        if (j.is_string()) return BindingValue(j.get<std::string>());
        break;
    case BindingArg::None: break;
    }
    return std::nullopt;
}
}  // namespace

// Looks up the object, the component, the method and the argument in that order; the first that
// fails is reported and ends the work on that binding.
void ObjectFileLoader::resolveBindings() {
    for (const JsonFieldReader::PendingBinding& p : pendingBindings_) {
        Binding& b = *p.binding;
        std::string call = b.component + "." + b.method;
        GameObject* target = p.target.is_null() ? nullptr : findId(p.target);
        if (!target) {
            report_.error(p.entry, p.target.is_null() ? "binding " + call + " names no target"
                                                      : "binding " + call + ": no object with id " + p.target.dump());
            continue;
        }
        Component* receiver = nullptr;
        for (const auto& c : target->components())
            if (b.component == c->typeName()) {
                receiver = c.get();
                break;
            }
        if (!receiver) {
            report_.error(p.entry, "binding " + call + ": object " + p.target.dump() + " has no " + b.component);
            continue;
        }
        const BindableMethod* method = registry_.bindable(b.component, b.method);
        if (!method) {
            report_.error(p.entry, "binding " + call + ": " + b.component + " has no bindable method " + b.method);
            continue;
        }
        // A fixed argument wins over the event's value and must fit the method's parameter.
        // Without one, the event has to pass a value of the parameter's kind, unless the method
        // takes none. A Float method on an event that passes Bool is reported, while a method
        // without a parameter fits either way.
        if (!p.argument.is_null()) {
            b.argument = argumentAs(method->arg, p.argument);
            if (!b.argument) {
                report_.error(p.entry, "binding " + call + " takes " + bindingArgName(method->arg) + ", got " +
                                           describeJson(p.argument));
                continue;
            }
        } else if (method->arg != BindingArg::None && method->arg != p.eventValue) {
            report_.error(p.entry, "binding " + call + " takes " + bindingArgName(method->arg) + " and the event passes " +
                                       bindingArgName(p.eventValue) + ": give it an \"argument\"");
            continue;
        }
        // Set together after the last check, so a binding reported above keeps the target,
        // receiver and method it had before.
        b.target = target;
        b.receiver = receiver;
        b.resolved = *method;
    }
    pendingBindings_.clear();
}

}  // namespace qv
