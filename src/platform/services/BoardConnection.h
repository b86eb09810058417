#pragma once

#include <functional>
#include <string>

namespace qv {

/// How the game reaches the online board: HTTP requests to its API, answered on the main thread
/// in the input pass, each once and in no set order. A native build speaks HTTP itself on a
/// thread of its own; the browser asks the page to fetch, which answers between frames.
class BoardConnection {
public:
    struct Request {
        bool post = false;
        std::string path;  // "/api/..."
        std::string body;  // JSON, for a post
        int timeoutSeconds = 10;
        int delayMilliseconds = 0;  // sent this long after it is made (asking again for a verdict)
    };
    struct Reply {
        int status = 0;  // 0: no answer came
        std::string body;
        std::string failure;  // why no answer came
    };
    using Answered = std::function<void(const Reply& reply)>;

    virtual ~BoardConnection() = default;
    /// The board's address, for the log.
    virtual const std::string& address() const = 0;
    virtual void send(Request request, Answered done) = 0;
    /// Hands the answers that have come over; called in the input pass.
    virtual void handOver() = 0;
    /// Waits until every request made so far, and every one made while answers were handed
    /// over, has been answered and handed over (tests).
    virtual void finishRequests() = 0;
};

}  // namespace qv
