#pragma once

#include "platform/services/BoardConnection.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qv {

/// The board over HTTP (cpp-httplib) on a worker thread, one request at a time, so a frame never
/// waits for the network.
class HttpBoardConnection final : public BoardConnection {
public:
    explicit HttpBoardConnection(std::string address);
    ~HttpBoardConnection() override;
    HttpBoardConnection(const HttpBoardConnection&) = delete;
    HttpBoardConnection& operator=(const HttpBoardConnection&) = delete;

    const std::string& address() const override { return address_; }
    void send(Request request, Answered done) override;
    void handOver() override;
    void finishRequests() override;

private:
    struct Job {
        Request request;
        Answered done;
    };
    void workLoop();

    std::string address_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::deque<std::function<void()>> answers_;
    int busy_ = 0;  // requests sent and not yet handed over
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace qv
