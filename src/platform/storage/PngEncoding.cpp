/*
 * Encodes pixels to PNG in memory by giving SDL_image a stream that writes into a string, and
 * tells whether bytes or a file hold a complete PNG. The check walks the chunks from signature to
 * end marker; it does not decode pixels or compare checksums, so it finds cut-off files rather
 * than altered ones.
 */
#include "platform/storage/PngEncoding.h"

#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {
// An SDL stream that appends everything written to it to a string.
std::size_t appendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not of bytes; a smaller number would mean a failed
    // write.
    return count;
}
Sint64 noSize(SDL_RWops*) { return -1; }
Sint64 noSeek(SDL_RWops*, Sint64, int) { return -1; }
std::size_t noRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
int closeStream(SDL_RWops* rw) {
    // Frees the stream only; the string belongs to encodePng.
    SDL_FreeRW(rw);
    return 0;
}

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
// Length (4 bytes), type (4) and checksum (4) around every chunk's data.
constexpr std::size_t kChunkFrame = 12;

std::uint32_t bigEndian32(std::string_view at) {
    std::uint32_t v = 0;
    // Through unsigned char, as a signed byte from 0x80 up would set all the higher bits. The
    // bytes 0, 0, 1, 2 give 258.
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}
}  // namespace

std::optional<std::string> encodePng(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::error("[storage] no pixels to encode as PNG");
        return std::nullopt;
    }
    // The surface borrows the caller's pixels without copying them, so they must outlive it; rows
    // are expected without gaps, width * 4 bytes each.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::error(std::string("[storage] cannot wrap pixels for PNG: ") + SDL_GetError());
        return std::nullopt;
    }
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = rw != nullptr;
    if (rw) {
        rw->size = noSize;
        rw->seek = noSeek;
        rw->read = noRead;
        rw->write = appendToString;
        rw->close = closeStream;
        rw->hidden.unknown.data1 = &bytes;
        // The 1 hands the stream over to be closed, which runs closeStream, so it must not be
        // freed here again.
        ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::error(std::string("[storage] cannot encode PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

bool isWholePng(std::string_view bytes) {
    if (bytes.substr(0, kSignature.size()) != kSignature) return false;
    std::size_t at = kSignature.size();
    bool first = true;
    while (bytes.size() - at >= kChunkFrame) {
        const std::uint32_t length = bigEndian32(bytes.substr(at));
        const std::string_view type = bytes.substr(at + 4, 4);
        if (first && type != "IHDR") return false;
        first = false;
        // Compared by subtraction so that a huge length cannot overflow: with 20 bytes left, a
        // chunk may claim at most 8 of data.
        if (length > bytes.size() - at - kChunkFrame) return false;
        at += kChunkFrame + length;
        // Bytes after the end marker make the file fail too.
        if (type == "IEND") return at == bytes.size();
    }
    return false;
}

bool holdsWholePng(const std::filesystem::path& path) {
    // Not blocking either: a pipe in the file's place must not hang the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string bytes;
    // Only a regular file has a size that can be relied on for the buffer.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // A read may return less than asked, so it goes on until the buffer is full; a file that
        // shrank meanwhile ends the loop early and fails.
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ok = got == bytes.size();
    }
    ::close(fd);
    return ok && isWholePng(bytes);
}

}  // namespace qv
