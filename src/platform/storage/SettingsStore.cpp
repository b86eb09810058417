#include "platform/storage/SettingsStore.h"

#include "platform/scene/Log.h"
#include "platform/storage/AtomicWrite.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qv {

namespace {

using json = nlohmann::json;

constexpr int formatVersion = 1;
// Indexed like the value variant: int, float, text.
constexpr const char* kindNames[] = {"int", "float", "text"};

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// Empty when the entry is one value of a known kind; otherwise what is wrong with it.
template <class Values>
std::string parseEntry(const std::string& key, const json& entry, Values& out) {
    if (!entry.is_object() || entry.size() != 1) return "entry " + quoted(key) + " is not one typed value";
    const std::string& kind = entry.begin().key();
    const json& x = entry.begin().value();
    if (kind == "int") {
        bool fits = x.is_number_unsigned() ? x.get<std::uint64_t>() <= INT_MAX
                    : x.is_number_integer() ? x.get<std::int64_t>() >= INT_MIN && x.get<std::int64_t>() <= INT_MAX
                                            : false;
        if (!fits) return "entry " + quoted(key) + " is not a 32-bit integer";
        out[key] = static_cast<int>(x.get<std::int64_t>());
    } else if (kind == "float") {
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

template <class Values>
std::string parseFile(const std::string& bytes, Values& out) {
    json doc = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "not JSON";
    if (!doc.is_object()) return "not a JSON object";
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != formatVersion)
        return "no known version";
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "no \"values\" object";
    for (auto it = values->begin(); it != values->end(); ++it)
        if (std::string problem = parseEntry(it.key(), it.value(), out); !problem.empty()) return problem;
    return {};
}

void keepAside(const std::filesystem::path& path, const std::string& problem) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            Log::error("[storage] " + path.string() + " is damaged (" + problem + ") and could not be moved aside: " +
                       ec.message());
        } else {
            Log::error("[storage] " + path.string() + " is damaged (" + problem + "); kept as " + aside.string());
        }
        return;
    }
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder) {
    if (folder.empty()) return;
    file_ = folder / fileName;
    backup_ = file_;
    backup_ += ".bak";
    load();
}

void SettingsStore::load() {
    bool foundAny = false;
    for (const std::filesystem::path* path : {&file_, &backup_}) {
        std::error_code ec;
        if (!std::filesystem::exists(*path, ec)) continue;
        foundAny = true;
        if (auto values = readGoodFile(*path)) {
            values_ = std::move(*values);
            if (path == &backup_) Log::info("[storage] using the backup " + backup_.string());
            return;
        }
    }
    if (foundAny) Log::error("[storage] no good copy of the settings is left; starting with none");
}

std::optional<SettingsStore::Values> SettingsStore::readGoodFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("[storage] cannot read " + path.string());
        return std::nullopt;
    }
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    Values values;
    if (std::string problem = parseFile(bytes, values); !problem.empty()) {
        keepAside(path, problem);
        return std::nullopt;
    }
    return values;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

template <class T>
T SettingsStore::get(const std::string& key, const T& whenAbsent) const {
    auto it = values_.find(key);
    if (it == values_.end()) return whenAbsent;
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

std::string SettingsStore::serialize() const {
    json values = json::object();
    for (const auto& [key, value] : values_) {
        json entry = json::object();
        std::visit([&](const auto& x) { entry[kindNames[value.index()]] = x; }, value);
        values[key] = std::move(entry);
    }
    json doc = {{"version", formatVersion}, {"values", std::move(values)}};
    // Text that is not UTF-8 would make dump throw; replacing the bad bytes keeps every other value savable.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool SettingsStore::save() {
    if (file_.empty()) return false;
    // The file being replaced becomes the backup, so a main file damaged later still has a good twin.
    return writeFileAtomically(file_, serialize(), {.keepPreviousAs = backup_, .beforeReplace = beforeReplace_});
}

}  // namespace qv
