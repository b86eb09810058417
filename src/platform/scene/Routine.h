#pragma once

#include "platform/scene/Coroutine.h"

#include <exception>
#include <utility>

namespace qv {

/// A stepped routine: a C++20 coroutine that its component starts by name. The first step
/// runs inside the start call; after that it resumes when what it awaits is due.
///
///     Routine GameManager::timeScaleRamp() {
///         while (...) { ...; co_await NextFrame{}; }
///     }
///     startRoutine("timeScaleRamp", timeScaleRamp());
///
/// Keep braced lists and aggregate temporaries with destructors out of co_await (g++ 12).
class Routine {
public:
    enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double dueTime = 0.0;  // seconds on the clock that WaitKind names
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    /// Runs the routine until its next wait; the scheduler calls this.
    void resume() {
        if (!done()) h_.resume();
    }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Resume on the next frame, in the routine pass after the frame updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

/// Resume at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

/// Resume once the given game seconds have passed (held back while the time scale is 0).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    float seconds_;
};

/// Resume once the given unscaled (real) seconds have passed.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    float seconds_;
};

}  // namespace qv
