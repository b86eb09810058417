#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Binding.h"
#include "platform/scene/Handle.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace qv {

class FieldVisitor;

/// Access to a list field whose element type the visitor does not know.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    /// Visits element i as a nameless field.
    virtual void visitElement(FieldVisitor& v, std::size_t i) = 0;
};

/// Access to a plain record (a struct with its own visitFields) held in a field.
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void visitFields(FieldVisitor& v) = 0;
};

/// The values a content number may take, both ends included (ContentRanges.h lists them).
template <class T>
struct Range {
    T min;
    T max;
};

/// Walks the public (configuration) fields of a component or record. The content loader
/// implements it to fill fields from JSON; the registry to list them. A null name means
/// a list element.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void value(const char* name, bool& v) = 0;
    virtual void value(const char* name, int& v) = 0;
    virtual void value(const char* name, float& v) = 0;
    virtual void value(const char* name, std::string& v) = 0;
    virtual void value(const char* name, Vec2& v) = 0;
    virtual void value(const char* name, Vec3& v) = 0;
    virtual void value(const char* name, Color& v) = 0;
    /// Numbers that reach the physics or a loop count, held to a range; a visitor that does
    /// not check ranges sees them as plain values. A Vec3 range holds each axis.
    virtual void value(const char* name, int& v, Range<int>) { value(name, v); }
    virtual void value(const char* name, float& v, Range<float>) { value(name, v); }
    virtual void value(const char* name, Vec3& v, Range<float>) { value(name, v); }
    /// An enumeration stored as its integer; names[i] is the name of value i.
    virtual void enumeration(const char* name, int& v, std::span<const char* const> names) = 0;
    /// A weak reference to an object or component in the same file.
    virtual void reference(const char* name, HandleBase& ref) = 0;
    /// A reference to an asset by resource path.
    virtual void asset(const char* name, AssetRefBase& ref) = 0;
    virtual void list(const char* name, ListAccess& list) = 0;
    virtual void record(const char* name, RecordAccess& rec) = 0;
    /// The calls content binds to an event that carries a value of kind eventValue.
    virtual void bindings(const char* name, std::vector<Binding>& calls, BindingArg eventValue) = 0;
};

template <class T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.visitFields(v); };

// field(v, "name", member) is how components list their fields; the overloads pick the kind.
inline void field(FieldVisitor& v, const char* n, bool& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, int& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, float& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, std::string& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, Vec2& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, Vec3& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, Color& x) { v.value(n, x); }
inline void field(FieldVisitor& v, const char* n, int& x, Range<int> r) { v.value(n, x, r); }
inline void field(FieldVisitor& v, const char* n, float& x, Range<float> r) { v.value(n, x, r); }
inline void field(FieldVisitor& v, const char* n, Vec3& x, Range<float> r) { v.value(n, x, r); }
template <class T>
void field(FieldVisitor& v, const char* n, Handle<T>& x) { v.reference(n, x); }
template <class T>
void field(FieldVisitor& v, const char* n, AssetRef<T>& x) { v.asset(n, x); }

/// An event's bindings: eventValue is what the event passes to a method that takes a value.
inline void field(FieldVisitor& v, const char* n, std::vector<Binding>& calls, BindingArg eventValue) {
    v.bindings(n, calls, eventValue);
}

/// An enumeration field: names lists the enumerators in value order.
template <class E>
    requires std::is_enum_v<E>
void field(FieldVisitor& v, const char* n, E& x, std::initializer_list<const char*> names) {
    int i = static_cast<int>(x);
    v.enumeration(n, i, std::span<const char* const>(names.begin(), names.size()));
    x = static_cast<E>(i);
}

template <VisitableRecord R>
void field(FieldVisitor& v, const char* n, R& rec) {
    struct Access final : RecordAccess {
        R& r;
        explicit Access(R& r_) : r(r_) {}
        void visitFields(FieldVisitor& fv) override { r.visitFields(fv); }
    } access(rec);
    v.record(n, access);
}

template <class T>
void field(FieldVisitor& v, const char* n, std::vector<T>& xs) {
    struct Access final : ListAccess {
        std::vector<T>& xs;
        explicit Access(std::vector<T>& xs_) : xs(xs_) {}
        std::size_t size() const override { return xs.size(); }
        void resize(std::size_t k) override { xs.resize(k); }
        void visitElement(FieldVisitor& fv, std::size_t i) override { field(fv, nullptr, xs[i]); }
    } access(xs);
    v.list(n, access);
}

}  // namespace qv
