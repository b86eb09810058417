#include "platform/storage/AtomicWrite.h"

#include "platform/scene/Log.h"
#include "platform/storage/BrowserStorage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qv {

namespace {

bool fail(const std::filesystem::path& path, const char* step, int error) {
    Log::error("[storage] could not write " + path.string() + " (" + step + "): " + std::strerror(error));
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Without this the renames themselves may not survive a power cut.
bool syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// File systems without hard links (the browser's) say so with one of these.
bool noHardLinks(int error) {
    return error == EMLINK || error == EPERM || error == EXDEV || error == ENOSYS || error == ENOTSUP ||
           error == EOPNOTSUPP;
}

// A failure here costs only the spare copy, so it is logged and the write goes on.
void keepPrevious(const std::filesystem::path& path, const std::filesystem::path& keepAs) {
    std::filesystem::path link = keepAs;
    link += ".tmp";
    std::error_code ec;
    std::filesystem::remove_all(link, ec);
    if (::link(path.c_str(), link.c_str()) != 0) {
        const int error = errno;
        if (error == ENOENT) return;
        if (!noHardLinks(error)) {
            fail(keepAs, "link to the previous file", error);
            return;
        }
        std::error_code ec;
        if (!std::filesystem::copy_file(path, link, std::filesystem::copy_options::overwrite_existing, ec)) {
            if (ec != std::errc::no_such_file_or_directory) fail(keepAs, "copy the previous file", ec.value());
            ::unlink(link.c_str());
            return;
        }
    }
    if (::rename(link.c_str(), keepAs.c_str()) != 0) {
        fail(keepAs, "rename", errno);
        ::unlink(link.c_str());
    }
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const AtomicWriteOptions& options) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Whatever a crash or a stranger left there (a file, a link, a folder) would block this save
    // and every later one, or send the bytes elsewhere.
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(path, "create temporary file", errno);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return fail(path, "write temporary file", error);
    }
    if (!options.keepPreviousAs.empty()) keepPrevious(path, options.keepPreviousAs);
    if (options.beforeReplace) options.beforeReplace();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return fail(path, "rename", error);
    }
    if (!syncFolder(path.parent_path())) return fail(path, "sync folder", errno);
    BrowserStorage::keepWrittenFiles();
    return true;
}

}  // namespace qv
