#pragma once

#include "Database.h"
#include "Submission.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A submission waiting for (or done with) its replay.
struct Job {
    std::int64_t id = 0;
    Submission run;
    std::string runHash;
    std::string day;  // the UTC day it was submitted on: the day board it counts for
};

/// How a job ended: an HTTP status and, for a refusal, the reason; for a score, its run.
struct JobResult {
    bool done = false;
    int status = 0;
    std::string reason;
    std::int64_t runId = 0;
    std::string install;  // who submitted it
};

struct BoardEntry {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t distance = 0;
    std::int64_t runId = 0;
};

struct PlayerStanding {
    std::int64_t best = 0;
    std::int64_t rank = 0;
    std::int64_t runId = 0;
};

struct StoredRun {
    std::int64_t id = 0;
    std::string name;
    std::int64_t distance = 0;
    std::uint32_t seed = 0;
    std::string build;
    std::string script;
    std::string day;
};

/// The board's tables and every query on them. Boards are named: "all" for all time, a UTC
/// day ("2027-01-03") for that day's. A player's place is their best run on a board; ranks are
/// counted in the database (1 + the players with a better best), so every server agrees.
class BoardStore {
public:
    static constexpr const char* allTime = "all";

    explicit BoardStore(Database& db);

    enum class Binding { New, Same, Other };
    /// Binds an install id to its key's hash the first time it is seen; later, says whether
    /// the key is that one.
    Binding bindInstall(const std::string& install, const std::string& keyHash, const std::string& name,
                        std::int64_t nowMs);

    /// The stored run with this hash and its player, if any.
    std::optional<std::pair<std::int64_t, std::string>> runByHash(const std::string& runHash);

    /// Queues a replay; nothing when `maxWaiting` jobs are already waiting or running.
    std::optional<std::int64_t> enqueue(const Submission& run, const std::string& runHash, const std::string& day,
                                        std::int64_t nowMs, int maxWaiting);
    /// Takes the oldest waiting job (or one whose taker has been silent since `staleBeforeMs`):
    /// each job goes to one worker of one server, however many share the database. `taker`
    /// names the server (host and process), for whoever looks into the table.
    std::optional<Job> takeJob(std::int64_t nowMs, std::int64_t staleBeforeMs, const std::string& taker);
    /// Records a job's end; an accepted run is stored and ranked in the same transaction.
    JobResult finishAccepted(const Job& job, std::int64_t nowMs);
    void finishRefused(const Job& job, int status, const std::string& reason);
    JobResult jobResult(std::int64_t jobId);
    /// Forgets finished jobs older than this (their runs stay).
    void pruneJobs(std::int64_t beforeMs);

    std::vector<BoardEntry> top(const std::string& board, int count);
    std::optional<PlayerStanding> standing(const std::string& board, const std::string& install);
    std::optional<StoredRun> run(std::int64_t id);

private:
    Database& db_;
};
