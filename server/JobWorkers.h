#pragma once

#include "BoardStore.h"
#include "Verifier.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// How a replay answers a claim: 201 (with no reason) when it ends in a game over at exactly
/// the claimed distance, else the status and reason the player is told.
struct Verdict {
    int status = 201;
    std::string reason;
};
Verdict judgeReplay(const ReplayOutcome& outcome, std::int64_t claimed);

/// Worker threads that take jobs from the store, replay them and record the verdict. Several
/// servers on one database share the jobs table; each job is taken by one worker.
class JobWorkers {
public:
    JobWorkers(BoardStore& store, Verifier& verifier, int threads, std::function<std::int64_t()> nowMs,
               std::int64_t staleMs);
    ~JobWorkers();
    JobWorkers(const JobWorkers&) = delete;
    JobWorkers& operator=(const JobWorkers&) = delete;

    /// A job was queued here: a sleeping worker takes it at once.
    void wake();
    /// How many jobs this process has finished; read before asking the store, then
    /// waitForFinishAfter cannot miss a finish that came in between.
    std::uint64_t finishCount();
    /// Waits until a job finishes here after `seen`, or `ms` pass (jobs finished by another
    /// server are seen by asking the store again).
    void waitForFinishAfter(std::uint64_t seen, int ms);

private:
    void work();

    BoardStore& store_;
    Verifier& verifier_;
    std::function<std::int64_t()> nowMs_;
    std::int64_t staleMs_;
    std::string name_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::uint64_t wakeups_ = 0;
    std::uint64_t finishes_ = 0;
    std::vector<std::thread> threads_;
};
