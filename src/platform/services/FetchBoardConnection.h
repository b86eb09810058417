#pragma once

#include "platform/services/BoardConnection.h"

#include <deque>
#include <functional>

struct emscripten_fetch_t;

namespace qv {

/// The board from the browser: the page fetches (emscripten's fetch, no thread), and the answer
/// comes between frames; it waits for the next input pass to reach the game, as a native
/// answer does.
class FetchBoardConnection final : public BoardConnection {
public:
    explicit FetchBoardConnection(std::string address) : address_(std::move(address)) {}

    const std::string& address() const override { return address_; }
    void send(Request request, Answered done) override;
    void handOver() override;
    /// The page's event loop brings the answers, which nothing here can wait for.
    void finishRequests() override { handOver(); }

private:
    struct Pending;
    static void started(void* pending);
    static void finished(::emscripten_fetch_t* fetch);

    std::string address_;
    std::deque<std::function<void()>> answers_;
};

}  // namespace qv
