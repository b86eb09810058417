#pragma once

#include "platform/storage/WriteQueue.h"
#include "replay/GhostRun.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

/// The kept runs, one checksummed file each in the data folder's "runs" folder (StoredFile:
/// atomic writes, a backup, a damaged copy moved aside and logged). Without a data folder
/// they last the run only.
///
/// A save is encoded and written on a worker thread, since a minute's run takes several frames'
/// work to encode and the game saves at its end. Until the file is whole on disk (and after),
/// the run saved is what a load gives, from memory: nothing ever reads a file being written.
///
/// Names: "day-YYYY-MM-DD" the best run on that day's level, "best" the run that set the
/// record, "kept" the run the player chose to keep.
class RunStore {
public:
    explicit RunStore(std::filesystem::path dataFolder);

    /// The run by its name; nothing when there is none or no good copy (a bad one is set aside).
    std::optional<GhostRun> load(const std::string& name);
    /// Keeps the run under its name at once and writes it behind the frames; a write that fails
    /// is logged, and the run then lasts this run of the game.
    void save(const std::string& name, const GhostRun& run);
    /// Waits until every run saved so far is written (or failed).
    void finishWrites() { writes_.finish(); }
    /// Test use: runs on the writer after a run's new file is on disk, before it replaces the old.
    void setBeforeReplaceHook(std::function<void()> hook) { beforeReplace_ = std::move(hook); }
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
    // With a folder, the runs saved or read since the game started; without one, every run.
    std::map<std::string, std::shared_ptr<const GhostRun>> memory_;
    std::function<void()> beforeReplace_;
    qv::WriteQueue writes_;  // last: going away, it finishes the writes while the rest still stands
};
