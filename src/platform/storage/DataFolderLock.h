#pragma once

#include <filesystem>
#include <string>

namespace qv {

/// Keeps a second running game off a data folder: an advisory lock on the folder itself, held
/// while this object lives. The system drops the lock when the process ends in any way, so a
/// game that was killed never keeps the next one out.
///
/// The folder is locked through a read-only descriptor of it, not through a file in it: a
/// folder the game may not write to (read-only, out of inodes) can still be played, with its
/// saves failing as saves do, and nothing in the folder is opened, made or followed, whatever
/// stands there under any name.
class DataFolderLock {
public:
    /// Tries once, without waiting; held() says whether it got the lock, whyNot why not.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    /// The lock is held by another game (as opposed to a folder that cannot be opened).
    bool heldElsewhere() const { return heldElsewhere_; }
    const std::string& whyNot() const { return whyNot_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string whyNot_;
};

}  // namespace qv
