/*
 * Carries a request to the board in a heap-allocated Pending, which send creates and finished
 * deletes. The fetch starts at once or after the request's delay, and its outcome is queued in
 * answers_ instead of going straight to the caller. handOver then runs the queued answers in the
 * order they arrived.
 */
#include "platform/services/FetchBoardConnection.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>

namespace qv {

// A request on its way: what the fetch needs to outlive the call that made it.
struct FetchBoardConnection::Pending {
    FetchBoardConnection* connection = nullptr;
    Request request;
    Answered done;
    std::string url;
};

namespace {
// Names and values alternate, and the null pointer at the end tells the fetch where to stop.
const char* const kJsonHeaders[] = {"Content-Type", "application/json", "Accept", "application/json", nullptr};
}  // namespace

void FetchBoardConnection::send(Request request, Answered done) {
    auto* pending = new Pending{this, std::move(request), std::move(done), {}};
    pending->url = address_ + pending->request.path;
    if (pending->request.delayMilliseconds > 0)
        emscripten_async_call(&FetchBoardConnection::started, pending, pending->request.delayMilliseconds);
    else
        started(pending);
}

void FetchBoardConnection::started(void* opaque) {
    auto* pending = static_cast<Pending*>(opaque);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, pending->request.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(pending->request.timeoutSeconds) * 1000u;
    attr.requestHeaders = kJsonHeaders;
    if (pending->request.post) {
        // A bare pointer into the body, which stays valid because Pending lives until finished.
        attr.requestData = pending->request.body.data();
        attr.requestDataSize = pending->request.body.size();
    }
    attr.userData = pending;
    // A refusal or a failure is an answer like any other: the status and body tell them apart.
    attr.onsuccess = &FetchBoardConnection::finished;
    attr.onerror = &FetchBoardConnection::finished;
    emscripten_fetch(&attr, pending->url.c_str());
}

void FetchBoardConnection::finished(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    Reply reply;
    reply.status = fetch->status;
    // The body is copied here because closing the fetch below frees its data.
    if (fetch->data && fetch->numBytes > 0) reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    // Status 0 means that no HTTP answer came, so the reply carries a reason instead.
    if (reply.status == 0) reply.failure = fetch->statusText[0] ? fetch->statusText : "the board cannot be reached";
    emscripten_fetch_close(fetch);
    pending->connection->answers_.push_back([done = std::move(pending->done), reply = std::move(reply)] {
        if (done) done(reply);
    });
    delete pending;
}

void FetchBoardConnection::handOver() {
    std::deque<std::function<void()>> ready;
    // Taking the whole queue first keeps the loop apart from anything added to answers_ while it
    // runs.
    ready.swap(answers_);
    for (auto& answer : ready) answer();
}

}  // namespace qv
