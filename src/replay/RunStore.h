#pragma once

#include "replay/GhostRun.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

/// The kept runs, one checksummed file each in the data folder's "runs" folder (StoredFile:
/// atomic writes, a backup, a damaged copy moved aside and logged). Without a data folder
/// they last the run only.
///
/// Names: "day-YYYY-MM-DD" the best run on that day's level, "best" the run that set the
/// record, "kept" the run the player chose to keep.
class RunStore {
public:
    explicit RunStore(std::filesystem::path dataFolder);

    /// The run by its name; nothing when there is none or no good copy (a bad one is set aside).
    std::optional<GhostRun> load(const std::string& name);
    /// False (logged) when it did not reach the disk.
    bool save(const std::string& name, const GhostRun& run);
    /// Leaves the day's best of the last seven days (today and the six before) and the others
    /// by name; older days' runs and their backups go.
    void prune(const std::string& today);

    static std::string dayName(const std::string& day) { return "day-" + day; }
    /// The folder the files are in; empty when the runs are kept in memory.
    const std::filesystem::path& folder() const { return folder_; }

    static constexpr int kDaysKept = 7;

private:
    std::filesystem::path fileOf(const std::string& name) const { return folder_ / (name + ".json"); }

    std::filesystem::path folder_;
    std::map<std::string, GhostRun> memory_;
};
