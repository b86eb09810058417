/*
 * Gives names to field kinds and joins the collected field names into one line for messages. The
 * names come from the visitor callbacks, so they appear in the order the fields were visited.
 */
#include "platform/content/FieldLister.h"

namespace qv {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "boolean";
        case FieldKind::Int: return "integer";
        case FieldKind::Float: return "number";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "2D vector";
        case FieldKind::Vec3: return "3D vector";
        case FieldKind::Color: return "colour";
        case FieldKind::Enum: return "enumeration";
        case FieldKind::Reference: return "reference";
        case FieldKind::Asset: return "asset";
        case FieldKind::List: return "list";
        case FieldKind::Record: return "record";
        case FieldKind::Bindings: return "bindings";
    }
    // Reached only by a value outside the enumerators, since each of them has a case above.
    return "field";
}

std::string FieldLister::joinedNames() const {
    std::string out;
    for (const FieldInfo& f : fields_) {
        // The separator goes in front of a name once out holds text, so no comma leads or trails.
        if (!out.empty()) out += ", ";
        out += f.name;
    }
    return out;
}

}  // namespace qv
