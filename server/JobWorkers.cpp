/*
 * Runs a pool of threads that each take a job from the store, replay it, judge the outcome and
 * record the verdict. Two counters under one mutex carry the signals: wakeups_ tells idle workers
 * to look again, finishes_ tells waiting callers that a job ended. Neither says which job, so the
 * store remains the place to ask.
 */
#include "JobWorkers.h"

#include <unistd.h>

#include <cstdio>

namespace {

// The remainder is padded to two digits: 1205 gives "12.05 m".
std::string metres(std::int64_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld m", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

}  // namespace

Verdict judgeReplay(const ReplayOutcome& outcome, std::int64_t claimed) {
    switch (outcome.kind) {
        case ReplayOutcome::Kind::Failed:
            if (outcome.boardFault) return {503, "the board cannot replay runs just now: " + outcome.why};
            return {422, "the run could not be replayed: " + outcome.why};
        case ReplayOutcome::Kind::NoGameOver:
            return {422, "the replay does not end in a game over (it ran " + std::to_string(outcome.frames) +
                             " frames)"};
        case ReplayOutcome::Kind::GameOver:
            // The match is exact, with no tolerance: a claim of 1204 against a replayed 1205 is
            // refused with 422.
            if (outcome.score != claimed)
                return {422, "the replay ends in a game over at " + metres(outcome.score) + ", not at the claimed " +
                                 metres(claimed)};
            return {};
    }
    return {500, "unknown replay outcome"};
}

JobWorkers::JobWorkers(BoardStore& store, Verifier& verifier, int threads, std::function<std::int64_t()> nowMs,
                       std::int64_t staleMs)
    : store_(store), verifier_(verifier), nowMs_(std::move(nowMs)), staleMs_(staleMs) {
    // The zero fill and the spared last byte keep the name terminated even when gethostname cuts
    // it short.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    name_ = std::string(host) + ":" + std::to_string(getpid());
    // Started last, since work() reads name_ without a lock.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

JobWorkers::~JobWorkers() {
    stopping_ = true;
    {
        // Raising the counter under the mutex keeps a worker from missing the signal between
        // checking its condition and going to sleep. A worker in mid-replay finishes and records
        // its job before join returns.
        std::lock_guard lock(mutex_);
        ++wakeups_;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void JobWorkers::wake() {
    {
        std::lock_guard lock(mutex_);
        ++wakeups_;
    }
    queued_.notify_one();
}

std::uint64_t JobWorkers::finishCount() {
    std::lock_guard lock(mutex_);
    return finishes_;
}

void JobWorkers::waitForFinishAfter(std::uint64_t seen, int ms) {
    std::unique_lock lock(mutex_);
    finished_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return finishes_ != seen || stopping_; });
}

void JobWorkers::work() {
    while (!stopping_) {
        std::uint64_t seen;
        {
            std::lock_guard lock(mutex_);
            // Read before asking the store: a wake() that arrives during takeJob changes the
            // count, so the wait below ends at once.
            seen = wakeups_;
        }
        std::optional<Job> job;
        try {
            const std::int64_t now = nowMs_();
            job = store_.takeJob(now, now - staleMs_, name_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quivvle-board: cannot take a job: %s\n", e.what());
        }
        if (!job) {
            // Jobs queued by other servers on the same database are found by looking again.
            std::unique_lock lock(mutex_);
            queued_.wait_for(lock, std::chrono::milliseconds(200), [&] { return wakeups_ != seen || stopping_; });
            continue;
        }
        ReplayOutcome outcome;
        try {
            outcome = verifier_.replay(job->run.seed, job->run.script);
        } catch (const std::exception& e) {
            // An exception counts as the board's fault, so the player gets 503 and not a 422
            // blaming the run. That verdict is recorded as done too, so the job is not replayed
            // again.
            outcome.why = e.what();
            outcome.boardFault = true;
        }
        const Verdict verdict = judgeReplay(outcome, job->run.distance);
        try {
            if (verdict.status == 201)
                store_.finishAccepted(*job, nowMs_());
            else
                store_.finishRefused(*job, verdict.status, verdict.reason);
        } catch (const std::exception& e) {
            // The job stays taken; once stale, a worker takes it again.
            std::fprintf(stderr, "quivvle-board: cannot record job %lld: %s\n", static_cast<long long>(job->id),
                         e.what());
        }
        {
            // Counted after the store was written, so a caller who sees the new count can read the
            // verdict. It rises even when recording failed, so that caller may still find the job
            // unfinished.
            std::lock_guard lock(mutex_);
            ++finishes_;
        }
        finished_.notify_all();
    }
}
