#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qv {

/// Jobs that write the player's files, run one after another on a worker thread in the order
/// given, so that encoding and writing leave the frame that asked for them and two writes of
/// one file never overlap. Going away waits for every job given: what was handed over still
/// reaches the disk. A build without threads runs each job as it is given.
class WriteQueue {
public:
    WriteQueue() = default;
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    void push(std::function<void()> job);
    /// Waits until every job given so far has run.
    void finish();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;  // started with the first job
};

}  // namespace qv
