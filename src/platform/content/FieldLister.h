#pragma once

#include "platform/scene/Fields.h"

#include <string>
#include <vector>

namespace qv {

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Enum, Reference, Asset, List, Record, Bindings };

/// The name used for a kind in content errors ("number", "reference", ...).
const char* fieldKindName(FieldKind kind);

struct FieldInfo {
    std::string name;
    FieldKind kind;
};

/// Collects the names and kinds of the fields a component or record lists. It reads nothing
/// and changes nothing, so it can run over live objects.
class FieldLister final : public FieldVisitor {
public:
    const std::vector<FieldInfo>& fields() const { return fields_; }
    /// The field names joined with ", ", for messages.
    std::string joinedNames() const;

    void value(const char* name, bool&) override { add(name, FieldKind::Bool); }
    void value(const char* name, int&) override { add(name, FieldKind::Int); }
    void value(const char* name, float&) override { add(name, FieldKind::Float); }
    void value(const char* name, std::string&) override { add(name, FieldKind::String); }
    void value(const char* name, Vec2&) override { add(name, FieldKind::Vec2); }
    void value(const char* name, Vec3&) override { add(name, FieldKind::Vec3); }
    void value(const char* name, Color&) override { add(name, FieldKind::Color); }
    void enumeration(const char* name, int&, std::span<const char* const>) override { add(name, FieldKind::Enum); }
    void reference(const char* name, HandleBase&) override { add(name, FieldKind::Reference); }
    void asset(const char* name, AssetRefBase&) override { add(name, FieldKind::Asset); }
    void list(const char* name, ListAccess&) override { add(name, FieldKind::List); }
    void record(const char* name, RecordAccess&) override { add(name, FieldKind::Record); }
    void bindings(const char* name, std::vector<Binding>&, BindingArg) override { add(name, FieldKind::Bindings); }

private:
    void add(const char* name, FieldKind kind) {
        if (name) fields_.push_back({name, kind});
    }
    std::vector<FieldInfo> fields_;
};

}  // namespace qv
