#include "platform/storage/WriteQueue.h"

#include "platform/scene/Log.h"

#include <exception>
#include <string>

namespace qv {

namespace {
void runGuarded(const std::function<void()>& job) {
    // A job's failure is its own to report; one that throws must not take the others with it.
    try {
        job();
    } catch (const std::exception& e) {
        Log::error(std::string("[storage] a write failed: ") + e.what());
    } catch (...) {
        Log::error("[storage] a write failed");
    }
}
}  // namespace

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void WriteQueue::push(std::function<void()> job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser's files live in memory, where a write cannot keep the frame waiting.
    runGuarded(job);
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void WriteQueue::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WriteQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping still runs what is queued: each job is a save the player expects kept.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        runGuarded(job);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace qv
