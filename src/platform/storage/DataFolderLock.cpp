#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    // Reading a folder needs no right to change it, and flock takes a read-only descriptor.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        whyNot_ = "cannot open the data folder " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    // flock, not fcntl locks: those are dropped when any descriptor of the file is closed.
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        whyNot_ = heldElsewhere_ ? "another game is running on the data folder " + folder.string()
                                 : "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qv
