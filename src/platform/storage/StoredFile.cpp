#include "platform/storage/StoredFile.h"

#include "platform/scene/Log.h"
#include "platform/storage/AtomicWrite.h"
#include "platform/storage/FileRead.h"
#include "platform/storage/KeepAside.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

namespace qv {

namespace {

using json = nlohmann::json;

// 64-bit FNV-1a: every change of a single byte changes it, which is the damage a checksum here
// has to catch; it guards against wear, not against someone editing the file on purpose.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

StoredFile::StoredFile(std::filesystem::path file, std::string what)
    : file_(std::move(file)), backup_(file_.string() + ".bak"), what_(std::move(what)) {}

std::string StoredFile::checksumOf(const json& doc) {
    json rest = doc;
    if (rest.is_object()) rest.erase(checksumKey);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(fnv1a(rest.dump(-1, ' ', false, json::error_handler_t::replace))));
    return hex;
}

std::optional<json> StoredFile::load(const Check& check) {
    if (file_.empty()) return std::nullopt;
    bool foundAny = false;
    for (const std::filesystem::path* path : {&file_, &backup_}) {
        if (!somethingAt(*path)) continue;
        foundAny = true;
        if (auto doc = readGoodCopy(*path, check)) {
            if (path == &backup_) Log::info("[storage] using the backup " + backup_.string());
            return doc;
        }
    }
    if (foundAny) Log::error("[storage] no good copy of the " + what_ + " is left; starting with none");
    return std::nullopt;
}

std::optional<json> StoredFile::readGoodCopy(const std::filesystem::path& path, const Check& check) const {
    std::string whyNot;
    std::optional<std::string> bytes = readFileBytes(path.string(), &whyNot);
    if (!bytes) {
        keepAside(path, whyNot);
        return std::nullopt;
    }
    json doc = json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    std::string problem;
    if (doc.is_discarded()) {
        problem = "not JSON";
    } else if (!doc.is_object()) {
        problem = "not a JSON object";
    } else if (auto sum = doc.find(checksumKey); sum != doc.end() && (!sum->is_string() || *sum != checksumOf(doc))) {
        problem = "its checksum does not match its contents";
    } else {
        doc.erase(checksumKey);
        if (check) problem = check(doc);
    }
    if (!problem.empty()) {
        keepAside(path, problem);
        return std::nullopt;
    }
    return doc;
}

bool StoredFile::save(json doc) {
    if (file_.empty() || !doc.is_object()) return false;
    doc[checksumKey] = checksumOf(doc);
    // Text that is not UTF-8 would make dump throw; replacing the bad bytes keeps every other value savable.
    std::string bytes = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    // The file being replaced becomes the backup, so a file damaged later still has a good twin.
    return writeFileAtomically(file_, bytes, {.keepPreviousAs = backup_, .beforeReplace = beforeReplace_});
}

}  // namespace qv
