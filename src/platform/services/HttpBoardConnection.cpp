/*
 * Passes requests to one worker thread and their answers back, through two queues guarded by
 * mutex_. workLoop takes jobs in the order they were sent and queues each outcome, and handOver
 * runs the answers on the thread that calls it. Both the worker and finishRequests sleep on
 * changed_, so a change to what they wait for must be followed by a notify.
 */
#include "platform/services/HttpBoardConnection.h"

#include <httplib.h>

#include <chrono>

namespace qv {

HttpBoardConnection::HttpBoardConnection(std::string address)
    : address_(std::move(address)), worker_([this] { workLoop(); }) {}

HttpBoardConnection::~HttpBoardConnection() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Jobs still queued are dropped unanswered, while join waits for the one under way.
    changed_.notify_all();
    worker_.join();
}

void HttpBoardConnection::send(Request request, Answered done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(request), std::move(done)});
        ++busy_;
    }
    changed_.notify_all();
}

void HttpBoardConnection::workLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked for the delay and the network, so send and handOver need not wait for them.
        lock.unlock();
        const Request& request = job.request;
        if (request.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(request.delayMilliseconds));
        httplib::Client client(address_);
        client.set_connection_timeout(3);
        client.set_read_timeout(request.timeoutSeconds);
        httplib::Result result = request.post ? client.Post(request.path, request.body, "application/json")
                                              : client.Get(request.path);
        Reply reply;
        if (result) {
            reply.status = result->status;
            reply.body = std::move(result->body);
        } else {
            reply.failure = httplib::to_string(result.error());
        }
        lock.lock();
        answers_.push_back([done = std::move(job.done), reply = std::move(reply)] {
            if (done) done(reply);
        });
        changed_.notify_all();
    }
}

void HttpBoardConnection::handOver() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(answers_);
    }
    for (auto& answer : ready) {
        // Runs without the lock, so an answer may send again. busy_ drops only afterwards, which
        // makes finishRequests wait for that follow-up too.
        answer();
        std::lock_guard lock(mutex_);
        --busy_;
    }
    changed_.notify_all();
}

void HttpBoardConnection::finishRequests() {
    while (true) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return busy_ == 0 || !answers_.empty(); });
            if (busy_ == 0) return;
        }
        handOver();
    }
}

}  // namespace qv
