/*
 * Fills fields from a JSON object by acting as the visitor those fields are listed to. read()
 * pushes a frame for the object, each visited field fetches its value through take(), and nested
 * records and list elements push frames of their own, which gives errors a full path such as
 * "body.mass". A value of the wrong type is reported and the field keeps what it held. References
 * and bindings are only queued, with pointers to the handles and calls they belong to, so those
 * must not move while the queues are in use.
 */
#include "platform/content/JsonFieldReader.h"

#include "platform/content/JsonFile.h"
#include "platform/content/ResourceFolder.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <type_traits>

namespace qv {

using nlohmann::json;

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool parseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    int channels[4] = {0, 0, 0, 255};
    // Each turn reads two digits. "#FF8000" has size 7, so i runs from 0 to 2 and gives 255, 128,
    // 0, while alpha keeps its 255; the nine-character form runs a fourth turn for alpha.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hexDigit(text[1 + i * 2]);
        int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = hi * 16 + lo;
    }
    out = Color::bytes(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

/// A JSON number as a float; one beyond the float's reach becomes an infinity (a plain cast
/// would be undefined), which a range then holds.
float toFloat(const json& j) {
    const double d = j.get<double>();
    if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

/// Reads a list of minCount to maxCount numbers into out; false for anything else.
bool numbers(const json& j, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    // Every element is checked before the first is written, so a bad list leaves out untouched. A
    // list shorter than maxCount leaves the caller's defaults in the remaining places.
    for (const json& n : j)
        if (!n.is_number()) return false;
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = toFloat(j[i]);
    return true;
}

/// True when an inline object ({"ref": ...}, {"asset": ...}) has no keys beyond the allowed ones.
bool onlyKeys(const json& j, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) return false;
    return true;
}
}  // namespace

// Reads one object in two passes: visit asks for the fields, and take() notes each name asked for;
// then every key of the object that was neither asked for nor listed in handledElsewhere is
// reported as unknown. A misspelt key is thus reported instead of being silently ignored.
void JsonFieldReader::read(const json& object, const std::string& entry, const std::function<void(FieldVisitor&)>& visit,
                           std::initializer_list<const char*> handledElsewhere) {
    if (!object.is_object()) {
        wrongType(entry, "an object", object);
        return;
    }
    // The frame only points at the JSON, so the object must outlive the visit.
    frames_.push_back(Frame{&object, nullptr, entry, {}});
    visit(*this);
    // Moved out before the pop because its list of asked names is still needed below.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();

    std::vector<std::string> known = frame.asked;
    for (const char* k : handledElsewhere) known.emplace_back(k);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        std::string names;
        for (const std::string& k : known) names += (names.empty() ? "" : ", ") + k;
        report_.error(entry, "unknown field \"" + it.key() + "\" (known: " + (names.empty() ? "none" : names) + ")");
    }
}

// Finds the JSON for a field of the innermost frame and sets entry to its path for messages. A
// null name means the list element itself, which is how a list's visitor reads plain values. Null
// comes back when the field is absent, and callers then leave their value alone.
const json* JsonFieldReader::take(const char* name, std::string& entry) {
    Frame& f = frames_.back();
    if (!name) {
        entry = f.entry;
        return f.element;
    }
    // Noted even when the object lacks the field, so that the "known" list in an error names every
    // field that could be written.
    f.asked.emplace_back(name);
    entry = f.entry.empty() ? name : f.entry + "." + name;
    if (!f.object) return nullptr;
    auto it = f.object->find(name);
    return it == f.object->end() ? nullptr : &*it;
}

void JsonFieldReader::wrongType(const std::string& entry, const char* expected, const json& got) {
    report_.error(entry, std::string("expected ") + expected + ", got " + describeJson(got));
}

// The shared path of the simple types: an absent field is no error and changes nothing. convert
// must write its output only when it returns true, since a refused value has to leave v as it was.
template <class T, class Convert>
void JsonFieldReader::readValue(const char* name, T& v, const char* expected, Convert convert) {
    std::string entry;
    const json* j = take(name, entry);
    if (j && !convert(*j, v)) wrongType(entry, expected, *j);
}

void JsonFieldReader::value(const char* name, bool& v) {
    readValue(name, v, "true or false", [](const json& j, bool& out) {
        if (j.is_boolean()) out = j.get<bool>();
        return j.is_boolean();
    });
}

void JsonFieldReader::value(const char* name, int& v) {
    readValue(name, v, "an integer", [](const json& j, int& out) {
        // Unsigned numbers are compared as unsigned first: 18446744073709551615 read as a signed
        // 64-bit value would become -1 and seem to fit. A number written with a fraction, even
        // 1.0, is not an integer and is refused.
        bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                           : j.is_number_integer() && j.get<std::int64_t>() >= INT_MIN &&
                                                 j.get<std::int64_t>() <= INT_MAX;
        if (fits) out = static_cast<int>(j.get<std::int64_t>());
        return fits;
    });
}

void JsonFieldReader::value(const char* name, float& v) {
    readValue(name, v, "a number", [](const json& j, float& out) {
        if (j.is_number()) out = toFloat(j);
        return j.is_number();
    });
}

// Builds the same path as take() but does not look the field up or note its name a second time.
std::string JsonFieldReader::entryOf(const char* name) const {
    const Frame& f = frames_.back();
    if (!name) return f.entry;
    return f.entry.empty() ? name : f.entry + "." + name;
}

// Moves v to the nearest end when it lies outside the range, both ends being allowed: 100 in a
// range of 0.5 to 20 is reported and becomes 20. The earlier value serves only for a NaN, which
// has no nearest end.
template <class T>
void JsonFieldReader::hold(const std::string& entry, T& v, T before, Range<T> range) {
    auto text = [](T x) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isinf(x)) return std::string(x < 0 ? "-infinity" : "infinity");
            char out[32];
            std::snprintf(out, sizeof out, "%g", static_cast<double>(x));
            return std::string(out);
        } else {
            return std::to_string(x);
        }
    };
    // Tested first because a NaN fails both comparisons below and would end up as range.max.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(v)) {
            report_.error(entry, "not a number; keeping " + text(before));
            v = before;
            return;
        }
    }
    if (v >= range.min && v <= range.max) return;
    const T nearest = v < range.min ? range.min : range.max;
    report_.error(entry, text(v) + " is outside " + text(range.min) + " to " + text(range.max) + "; using " + text(nearest));
    v = nearest;
}

void JsonFieldReader::value(const char* name, int& v, Range<int> range) {
    const int before = v;
    value(name, v);
    // An unchanged value is not held: this covers an absent field, one of the wrong type, and
    // content that repeats the value already there. A default set in code may therefore lie
    // outside the range without a message.
    if (v != before) hold(entryOf(name), v, before, range);
}

void JsonFieldReader::value(const char* name, float& v, Range<float> range) {
    const float before = v;
    value(name, v);
    // A NaN equals nothing, so it reaches hold() as well.
    if (!(v == before)) hold(entryOf(name), v, before, range);
}

namespace {
constexpr const char* kAxes[] = {"x", "y", "z"};
}  // namespace

// Each axis is compared and held by itself, so one bad number does not disturb the other two and
// the message names its axis, as in "position.y". A two-number list sets z to 0, so z is checked
// too if it held something else before.
void JsonFieldReader::value(const char* name, Vec3& v, Range<float> range) {
    const Vec3 before = v;
    value(name, v);
    float* got[] = {&v.x, &v.y, &v.z};
    const float was[] = {before.x, before.y, before.z};
    for (int i = 0; i < 3; ++i)
        if (!(*got[i] == was[i])) hold(entryOf(name) + "." + kAxes[i], *got[i], was[i], range);
}

// Unlike the ranged value(), this checks all three axes whether or not content changed them. There
// is no earlier vector to compare with, so each axis is passed as its own earlier value.
void JsonFieldReader::holdEachAxis(const std::string& entry, Vec3& v, Range<float> range) {
    float* got[] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i) hold(entry + "." + kAxes[i], *got[i], *got[i], range);
}

void JsonFieldReader::value(const char* name, std::string& v) {
    readValue(name, v, "a string", [](const json& j, std::string& out) {
        if (j.is_string()) out = j.get<std::string>();
        return j.is_string();
    });
}

void JsonFieldReader::value(const char* name, Vec2& v) {
    readValue(name, v, "[x, y]", [](const json& j, Vec2& out) {
        float xy[2];
        if (!numbers(j, 2, 2, xy)) return false;
        out = Vec2{xy[0], xy[1]};
        return true;
    });
}

void JsonFieldReader::value(const char* name, Vec3& v) {
    readValue(name, v, "[x, y] or [x, y, z]", [](const json& j, Vec3& out) {
        // With two numbers z becomes 0; it does not keep its earlier value.
        float xyz[3] = {0.f, 0.f, 0.f};
        if (!numbers(j, 2, 3, xyz)) return false;
        out = Vec3{xyz[0], xyz[1], xyz[2]};
        return true;
    });
}

void JsonFieldReader::value(const char* name, Color& v) {
    readValue(name, v, "[r, g, b, a] or \"#RRGGBB(AA)\"", [](const json& j, Color& out) {
        if (j.is_string()) return parseHexColor(j.get<std::string>(), out);
        // Three numbers give an opaque colour, since alpha starts at 1. List channels are taken as
        // written, not limited to 0 to 1.
        float rgba[4] = {1.f, 1.f, 1.f, 1.f};
        if (!numbers(j, 3, 4, rgba)) return false;
        out = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    });
}

// Stores the position of the matching name: with names "Left" and "Right", the text "Right" gives
// 1. The match is exact, case included, and a number is refused even if it would be a valid
// position.
void JsonFieldReader::enumeration(const char* name, int& v, std::span<const char* const> names) {
    std::string entry;
    const json* j = take(name, entry);
    if (!j) return;
    if (j->is_string()) {
        const std::string& text = j->get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (text == names[i]) {
                v = static_cast<int>(i);
                return;
            }
        }
    }
    std::string expected = "one of";
    // Lists the accepted names for the error, as in: one of "Left", "Right".
    for (std::size_t i = 0; i < names.size(); ++i) expected += std::string(i ? ", \"" : " \"") + names[i] + "\"";
    wrongType(entry, expected.c_str(), *j);
}

// Checks the shape of a reference and queues it; the handle itself is not set here. An explicit
// null clears the handle at once, while an absent field leaves it alone.
void JsonFieldReader::reference(const char* name, HandleBase& ref) {
    std::string entry;
    const json* j = take(name, entry);
    if (!j) return;
    if (j->is_null()) {
        ref.reset();
        return;
    }
    auto target = j->is_object() ? j->find("ref") : j->end();
    auto component = j->is_object() ? j->find("component") : j->end();
    // The object test comes first so that the iterators are used only on an object. The id may be
    // an integer or a string, and an extra key refuses the whole reference.
    bool ok = j->is_object() && target != j->end() && (target->is_number_integer() || target->is_string()) &&
              (component == j->end() || component->is_string()) && onlyKeys(*j, {"ref", "component"});
    if (!ok) {
        wrongType(entry, "{\"ref\": id} or {\"ref\": id, \"component\": \"Class\"}", *j);
        return;
    }
    // The id is copied, but the handle is kept by address; without a "component" key the class
    // name is left empty.
    references_.push_back({&ref, *target, component == j->end() ? std::string() : component->get<std::string>(), entry});
}

void JsonFieldReader::asset(const char* name, AssetRefBase& ref) {
    std::string entry;
    const json* j = take(name, entry);
    if (!j) return;
    if (j->is_null()) {
        ref.assign({}, nullptr);
        return;
    }
    auto path = j->is_object() ? j->find("asset") : j->end();
    if (!j->is_object() || path == j->end() || !path->is_string() || !onlyKeys(*j, {"asset"})) {
        wrongType(entry, "{\"asset\": \"path\"}", *j);
        return;
    }
    std::string resourcePath = path->get<std::string>();
    // Inside a list of assets, the first element starts the read of all its paths, because only
    // here is the asset type known. The exchange clears the pointer, so later elements do not
    // start it again.
    if (listAssets_ && resources_) resources_->preloadAssets(ref.assetType(), *std::exchange(listAssets_, nullptr));
    std::string whyNot = "no resource folder";
    std::shared_ptr<void> loaded = resources_ ? resources_->loadAsset(ref.assetType(), resourcePath, &whyNot) : nullptr;
    if (!loaded) report_.error(entry, whyNot);
    // Runs after a failed load too: the reference then keeps its path with a null asset.
    ref.assign(resourcePath, std::move(loaded));
}

void JsonFieldReader::list(const char* name, ListAccess& list) {
    std::string entry;
    const json* j = take(name, entry);
    if (!j) return;
    if (!j->is_array()) {
        wrongType(entry, "a list", *j);
        return;
    }
    // Sized once, before any element is visited, so that handles queued from inside the elements
    // are not moved by growth. Elements beyond the length of the JSON list are dropped.
    list.resize(j->size());
    // A list of pictures (a theme's backgrounds) is read at once, on every core, when its first
    // element asks for its type; each element then finds its asset read.
    std::vector<std::string> paths;
    // The paths are gathered only if every element is exactly {"asset": "path"}; a single null or
    // other shape empties the list, and each asset is then loaded on its own.
    for (const json& e : *j) {
        auto at = e.is_object() && e.size() == 1 ? e.find("asset") : e.end();
        if (at == e.end() || !at->is_string()) {
            paths.clear();
            break;
        }
        paths.push_back(at->get<std::string>());
    }
    // One path gains nothing from a joint read, so it takes null. The outer list's pointer is set
    // aside because lists can nest, and an inner list must not start the outer one's read.
    const std::vector<std::string>* outer = std::exchange(listAssets_, paths.size() > 1 ? &paths : nullptr);
    for (std::size_t i = 0; i < j->size(); ++i) {
        // The frame holds an element and no object, so a visit with a null name gets this JSON
        // value. An entry such as "backgrounds[2]" counts from 0.
        frames_.push_back(Frame{nullptr, &(*j)[i], entry + "[" + std::to_string(i) + "]", {}});
        list.visitElement(*this, i);
        frames_.pop_back();
    }
    // Restored before paths goes out of scope, as listAssets_ may still point to it if no element
    // asked for an asset.
    listAssets_ = outer;
}

// Goes back through read(), so a nested record gets its own frame and its own check for unknown
// keys.
void JsonFieldReader::record(const char* name, RecordAccess& rec) {
    std::string entry;
    const json* j = take(name, entry);
    if (!j) return;
    read(*j, entry, [&rec](FieldVisitor& v) { rec.visitFields(v); });
}

// Replaces the whole list with the bindings in the JSON, so an empty list removes those set
// before. Each binding needs a component and a method; target and argument are optional. Whether
// the class has such a method is not checked here.
void JsonFieldReader::bindings(const char* name, std::vector<Binding>& calls, BindingArg eventValue) {
    std::string entry;
    const json* j = take(name, entry);
    if (!j) return;
    if (!j->is_array()) {
        wrongType(entry, "a list of bindings", *j);
        return;
    }
    calls.clear();
    calls.reserve(j->size());  // the pending entries point into the list
    for (std::size_t i = 0; i < j->size(); ++i) {
        const json& b = (*j)[i];
        std::string at = entry + "[" + std::to_string(i) + "]";
        // Gives an empty string for a missing key and for a value that is not text, so the test
        // below refuses both in the same way.
        auto text = [&b](const char* key) {
            auto it = b.find(key);
            return it != b.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        auto target = b.is_object() ? b.find("target") : b.end();
        bool ok = b.is_object() && onlyKeys(b, {"target", "component", "method", "argument"}) && !text("component").empty() &&
                  !text("method").empty();
        if (ok && target != b.end()) {
            auto id = target->is_object() ? target->find("ref") : target->end();
            ok = target->is_object() && id != target->end() && (id->is_number_integer() || id->is_string()) &&
                 onlyKeys(*target, {"ref"});
        }
        if (!ok) {
            wrongType(at, "{\"target\": {\"ref\": id}, \"component\": \"Class\", \"method\": \"Name\"(, \"argument\": value)}", b);
            // Only the malformed binding is skipped; the rest are still read, and their messages
            // keep the index they have in the file.
            continue;
        }
        Binding& call = calls.emplace_back();
        call.component = text("component");
        call.method = text("method");
        auto argument = b.find("argument");
        // A missing target or argument is queued as a JSON null. The kind of value the event sends
        // goes along with it, as does the path for later messages.
        bindings_.push_back({&call, target == b.end() ? json() : target->at("ref"),
                             argument == b.end() ? json() : *argument, eventValue, at});
    }
}

}  // namespace qv
