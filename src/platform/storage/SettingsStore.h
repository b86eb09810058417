#pragma once

#include "platform/storage/StoredFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace qv {

/// The persistent key-value store: text keys with 32-bit integer, float or text values.
///
/// Writes take effect in memory at once and reach the disk on save(). The file is
/// "settings.json" in the data folder; the value's type is kept beside it:
///
///     {"version": 1, "values": {"points": {"int": 5}, "cameraX": {"float": 2.5},
///                               "PlayerName": {"text": "..."}}, "checksum": "..."}
///
/// Progress must survive a crash, a power cut or a damaged disk: the file is a StoredFile
/// (atomic saves, a backup "settings.json.bak", a checksum). A copy that is damaged (unreadable,
/// not JSON, another shape, a value of the wrong type, a checksum that does not match) is moved
/// aside to "settings.json.damaged-<n>", logged, and the backup is used instead.
class SettingsStore {
public:
    static constexpr const char* fileName = "settings.json";

    /// A store with no file: values live in memory and save() returns false.
    SettingsStore() = default;
    /// Loads the store kept in that folder (none yet: an empty store).
    explicit SettingsStore(const std::filesystem::path& folder);

    bool hasKey(const std::string& key) const;
    /// The stored value, or whenAbsent when the key does not exist or holds another type.
    int getInt(const std::string& key, int whenAbsent = 0) const;
    float getFloat(const std::string& key, float whenAbsent = 0.f) const;
    std::string getString(const std::string& key, const std::string& whenAbsent = {}) const;

    void setInt(const std::string& key, int value);
    /// A NaN or infinity is refused with a log line (JSON cannot hold it); the key keeps its value.
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    /// Writes every value to disk. False (logged) when it could not; the old file then stays,
    /// and the next save writes everything again.
    bool save();
    /// Called when a save fails while the one before it did not (or it is the first of the
    /// run), so the player is told once for a run of failures rather than at every save point.
    void setSaveFailedHandler(std::function<void()> handler) { saveFailed_ = std::move(handler); }

    /// The settings file, or an empty path for a store with no file.
    const std::filesystem::path& filePath() const { return file_.path(); }
    /// Test use: runs after the new file is on disk and before it replaces the old one.
    void setBeforeReplaceHook(std::function<void()> hook) { file_.setBeforeReplaceHook(std::move(hook)); }

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value>;

    template <class T>
    T get(const std::string& key, const T& whenAbsent) const;

    StoredFile file_;
    Values values_;
    std::function<void()> saveFailed_;
    bool failing_ = false;
};

}  // namespace qv
