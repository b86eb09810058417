/*
 * Opens the lock file in the data folder and asks for an exclusive flock on it, keeping the
 * descriptor as the sign of success. On failure fd_ stays -1 and whyNot_ holds the reason;
 * otherwise the destructor's close gives the lock back.
 */
#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        whyNot_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    // flock, not fcntl locks: those are dropped when any descriptor of the file is closed.
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // errno is read here and in the message before close() can overwrite it.
        heldElsewhere_ = errno == EWOULDBLOCK;
        whyNot_ = heldElsewhere_ ? "another game is running on the data folder " + folder.string()
                                 : "cannot lock " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qv
