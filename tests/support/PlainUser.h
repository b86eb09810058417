#pragma once

#include <functional>

/// Root passes every check of a file's permissions, so a read-only folder means nothing to a
/// test run as root (as in CI's containers). These take away the capabilities that let it
/// (overriding and searching past permissions, acting as any file's owner), so root meets
/// permissions as a plain user does. For a plain user they change nothing.
///
/// While alive, in this thread only (capabilities are per thread).
class PlainUserRights {
public:
    PlainUserRights();
    ~PlainUserRights();
    PlainUserRights(const PlainUserRights&) = delete;
    PlainUserRights& operator=(const PlainUserRights&) = delete;
    /// False when the rights could not be taken away (a test then has nothing to show).
    bool taken() const { return taken_; }

private:
    bool taken_ = false;
    unsigned saved_[2] = {0, 0};
};

/// Runs body in a child process whose programs (and their children) never get those rights
/// back, even on exec: its return value is the child's exit code, handed back; -1 when the
/// child could not be made or lost the rights for good (it then does not run body).
int runAsPlainUser(const std::function<int()>& body);
