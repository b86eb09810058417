#pragma once

#include <filesystem>
#include <string>

namespace qv {

/// Keeps a second running game off a data folder: an advisory lock on "quivvle.lock" in it,
/// held while this object lives. The system drops the lock when the process ends in any way,
/// so a game that was killed never keeps the next one out.
class DataFolderLock {
public:
    static constexpr const char* fileName = "quivvle.lock";

    /// Tries once, without waiting; held() says whether it got the lock, whyNot why not.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    /// The lock is held by another process (as opposed to a lock file that cannot be opened).
    bool heldElsewhere() const { return heldElsewhere_; }
    const std::string& whyNot() const { return whyNot_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string whyNot_;
};

}  // namespace qv
