#pragma once

#include "platform/content/LoadReport.h"
#include "platform/scene/Fields.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv {

class ResourceFolder;

/// Fills the fields of a component or record from a JSON object. A value of the wrong type
/// or a key that names no field is reported (one line each) and the field keeps its default.
/// References are only collected: their targets may come later in the file.
class JsonFieldReader final : public FieldVisitor {
public:
    struct PendingReference {
        HandleBase* handle;
        nlohmann::json target;  // the "ref" id
        std::string component;  // class name, or empty for the object (or its first fitting component)
        std::string entry;
    };

    struct PendingBinding {
        Binding* binding;
        nlohmann::json target;    // the "ref" id, null when the entry has none
        nlohmann::json argument;  // the fixed argument, null when the entry has none
        BindingArg eventValue;
        std::string entry;
    };

    /// resources resolves {"asset": ...} values; null reports them as unavailable.
    JsonFieldReader(LoadReport& report, ResourceFolder* resources) : report_(report), resources_(resources) {}

    /// Visits the fields that `visit` lists with values from `object`; keys named in
    /// handledElsewhere are the caller's and not reported as unknown.
    void read(const nlohmann::json& object, const std::string& entry, const std::function<void(FieldVisitor&)>& visit,
              std::initializer_list<const char*> handledElsewhere = {});
    /// The references seen since the last call.
    std::vector<PendingReference> takeReferences() { return std::move(references_); }
    /// The bindings seen since the last call, checked once every object exists.
    std::vector<PendingBinding> takeBindings() { return std::move(bindings_); }

    void value(const char* name, bool& v) override;
    void value(const char* name, int& v) override;
    void value(const char* name, float& v) override;
    void value(const char* name, std::string& v) override;
    void value(const char* name, Vec2& v) override;
    void value(const char* name, Vec3& v) override;
    void value(const char* name, Color& v) override;
    /// A present value outside the range is reported with its file and field and replaced by
    /// the nearest allowed value (an infinity by the end on its side); a NaN keeps the default.
    void value(const char* name, int& v, Range<int> range) override;
    void value(const char* name, float& v, Range<float> range) override;
    void value(const char* name, Vec3& v, Range<float> range) override;
    void enumeration(const char* name, int& v, std::span<const char* const> names) override;
    void reference(const char* name, HandleBase& ref) override;
    void asset(const char* name, AssetRefBase& ref) override;
    void list(const char* name, ListAccess& list) override;
    void record(const char* name, RecordAccess& rec) override;
    void bindings(const char* name, std::vector<Binding>& calls, BindingArg eventValue) override;

    /// Holds each axis of a value read before to a narrower range, reporting it as a field
    /// outside its range is reported (entry: the value's own path, such as "objects[0].scale").
    void holdEachAxis(const std::string& entry, Vec3& v, Range<float> range);

private:
    struct Frame {
        const nlohmann::json* object;   // named fields are looked up here
        const nlohmann::json* element;  // the value of a nameless list element
        std::string entry;
        std::vector<std::string> asked;
    };
    /// The JSON value for a field (null when absent) and its entry path.
    const nlohmann::json* take(const char* name, std::string& entry);
    /// Reads a present value with convert(json, out), which says whether it fitted.
    template <class T, class Convert>
    void readValue(const char* name, T& v, const char* expected, Convert convert);
    void wrongType(const std::string& entry, const char* expected, const nlohmann::json& got);
    /// The entry path a field of the current object would have.
    std::string entryOf(const char* name) const;
    template <class T>
    void hold(const std::string& entry, T& v, T before, Range<T> range);

    LoadReport& report_;
    ResourceFolder* resources_;
    // The asset paths of the list being read, until its first element has them read at once.
    const std::vector<std::string>* listAssets_ = nullptr;
    std::vector<Frame> frames_;
    std::vector<PendingReference> references_;
    std::vector<PendingBinding> bindings_;
};

}  // namespace qv
