#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qv {

/// One JSON file of the player's data, kept so that nothing is lost silently.
///
/// Every save writes the file atomically (AtomicWrite), keeps the version it replaces as
/// "<file>.bak" and adds a "checksum" member over the rest of the document, so a changed byte
/// is caught on the next load. Loading takes the first good copy, the file and then its
/// backup; a copy that cannot be read (an I/O error, a folder in its place), fails its
/// checksum or is refused by the caller's check is moved aside to "<file>.damaged-<n>" and
/// logged. A copy without a checksum (written before there was one) is still taken.
class StoredFile {
public:
    /// Looks at a loaded document (the checksum already removed): empty when it is in good
    /// order, otherwise what is wrong with it.
    using Check = std::function<std::string(const nlohmann::json& doc)>;

    /// No file: load() finds nothing and save() fails.
    StoredFile() = default;
    /// `what` names the contents in log lines ("settings", "leaderboard").
    StoredFile(std::filesystem::path file, std::string what);

    /// The first good copy's document, a JSON object; nothing when neither copy is good.
    std::optional<nlohmann::json> load(const Check& check = {});
    /// Writes a JSON object with its checksum. False, with the reason logged, when it could not;
    /// the copies on disk then stay as they were.
    bool save(nlohmann::json doc);

    const std::filesystem::path& path() const { return file_; }
    const std::filesystem::path& backupPath() const { return backup_; }
    /// Test use: runs after the new file is on disk and before it replaces the old one.
    void setBeforeReplaceHook(std::function<void()> hook) { beforeReplace_ = std::move(hook); }

    static constexpr const char* checksumKey = "checksum";
    /// The checksum of a document as save() stores it (over its compact form, checksum left out).
    static std::string checksumOf(const nlohmann::json& doc);

private:
    std::optional<nlohmann::json> readGoodCopy(const std::filesystem::path& path, const Check& check) const;

    std::filesystem::path file_;
    std::filesystem::path backup_;
    std::string what_;
    std::function<void()> beforeReplace_;
};

}  // namespace qv
