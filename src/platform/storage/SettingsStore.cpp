/*
 * Holds typed settings in a map and converts them to and from JSON. Loading parses into a separate
 * map, which replaces values_ only if the load succeeds. Setters touch the map alone; save()
 * writes all of it through file_. Each value is filed under the name of its kind, and a getter
 * returns it only when asked for that same kind.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/scene/Log.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>

namespace qv {

namespace {

using json = nlohmann::json;

// A document with another version number is refused when loading.
constexpr int formatVersion = 1;
// Indexed like the value variant: int, float, text.
constexpr const char* kindNames[] = {"int", "float", "text"};

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// Empty when the entry is one value of a known kind; otherwise what is wrong with it.
template <class Values>
std::string parseEntry(const std::string& key, const json& entry, Values& out) {
    // The size check also makes begin() below valid: an entry looks like {"int": 5}, its only key
    // being the kind.
    if (!entry.is_object() || entry.size() != 1) return "entry " + quoted(key) + " is not one typed value";
    const std::string& kind = entry.begin().key();
    const json& x = entry.begin().value();
    if (kind == "int") {
        // Unsigned numbers are compared as unsigned first, since a huge one read as signed could
        // wrap into range. 2147483647 passes, 2147483648 does not, and 5.0 is refused because it
        // is no JSON integer.
        bool fits = x.is_number_unsigned() ? x.get<std::uint64_t>() <= INT_MAX
                    : x.is_number_integer() ? x.get<std::int64_t>() >= INT_MIN && x.get<std::int64_t>() <= INT_MAX
                                            : false;
        if (!fits) return "entry " + quoted(key) + " is not a 32-bit integer";
        out[key] = static_cast<int>(x.get<std::int64_t>());
    } else if (kind == "float") {
        // Whole numbers are accepted too, so {"float": 2} loads as 2.0. NAN stands for "not a
        // number", which lets the next test refuse both cases, and the FLT_MAX limit keeps the
        // cast in range.
        double d = x.is_number() ? x.get<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return "entry " + quoted(key) + " is not a float";
        out[key] = static_cast<float>(d);
    } else if (kind == "text") {
        if (!x.is_string()) return "entry " + quoted(key) + " is not text";
        out[key] = x.get<std::string>();
    } else {
        return "entry " + quoted(key) + " has the unknown kind " + quoted(kind);
    }
    return {};
}

// Stops at the first problem, so one bad entry rejects the whole document. By then out may hold
// earlier entries, which the caller has to discard.
template <class Values>
std::string parseDocument(const json& doc, Values& out) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "version" && it.key() != "values") return "unknown member " + quoted(it.key());
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != formatVersion)
        return "no known version";
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "no \"values\" object";
    for (auto it = values->begin(); it != values->end(); ++it)
        if (std::string problem = parseEntry(it.key(), it.value(), out); !problem.empty()) return problem;
    return {};
}

}  // namespace

SettingsStore::SettingsStore(const std::filesystem::path& folder) {
    // file_ then keeps its empty path, by which save() knows a store without a file.
    if (folder.empty()) return;
    file_ = StoredFile(folder / fileName, "settings");
    Values loaded;
    auto parse = [&](const json& doc) {
        // The parser may run again on the backup, so entries left from a rejected copy are dropped
        // first.
        loaded.clear();
        return parseDocument(doc, loaded);
    };
    if (file_.load(parse)) values_ = std::move(loaded);
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

template <class T>
T SettingsStore::get(const std::string& key, const T& whenAbsent) const {
    auto it = values_.find(key);
    if (it == values_.end()) return whenAbsent;
    // The kind must match exactly, with no conversion: getInt on a stored 2.5 logs the mismatch
    // and returns the default, leaving the entry as it is.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    Log::error("[storage] " + quoted(key) + " holds a " + kindNames[it->second.index()] + " value, not a " +
               kindNames[Value(whenAbsent).index()] + " one; using the default");
    return whenAbsent;
}

int SettingsStore::getInt(const std::string& key, int whenAbsent) const { return get(key, whenAbsent); }
float SettingsStore::getFloat(const std::string& key, float whenAbsent) const { return get(key, whenAbsent); }
std::string SettingsStore::getString(const std::string& key, const std::string& whenAbsent) const {
    return get(key, whenAbsent);
}

// Assigning replaces the kind as well as the value, so a key that held text becomes an integer.
void SettingsStore::setInt(const std::string& key, int value) { values_[key] = value; }

void SettingsStore::setFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::error("[storage] refused a non-finite float for " + quoted(key));
        return;
    }
    values_[key] = value;
}

void SettingsStore::setString(const std::string& key, std::string value) { values_[key] = std::move(value); }
void SettingsStore::deleteKey(const std::string& key) { values_.erase(key); }
void SettingsStore::deleteAll() { values_.clear(); }

bool SettingsStore::save() {
    // Starting from an object rather than null makes an empty store write {}, which
    // parseDocument() accepts when it is loaded again.
    json values = json::object();
    for (const auto& [key, value] : values_) {
        json entry = json::object();
        // Named outside the lambda: clang 14 cannot capture a structured binding.
        const char* kind = kindNames[value.index()];
        // The visitor stores the value with its own type, and kind comes from the variant's index,
        // so kindNames must keep the variant's order.
        std::visit([&](const auto& x) { entry[kind] = x; }, value);
        values[key] = std::move(entry);
    }
    const bool saved = file_.save({{"version", formatVersion}, {"values", std::move(values)}});
    if (file_.path().empty()) return saved;  // a store kept in memory has nothing to tell
    if (!saved) Log::error("[storage] the settings were not saved; the next save tries again");
    // failing_ still holds the previous result here and is updated last. Results of fail, fail,
    // success, fail call the handler on the first and the fourth save.
    if (!saved && !failing_ && saveFailed_) saveFailed_();
    failing_ = !saved;
    return saved;
}

}  // namespace qv
