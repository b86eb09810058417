#include "platform/storage/FileRead.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace qv {

namespace {
std::optional<std::string> failed(std::string* whyNot, const std::string& reason) {
    if (whyNot) *whyNot = reason;
    return std::nullopt;
}
}  // namespace

std::optional<std::string> readFileBytes(const std::string& path, std::string* whyNot) {
    // A folder opens as a stream on some systems and reads as empty; it is not a file.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return failed(whyNot, "a folder, not a file");
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return failed(whyNot, std::string("cannot open: ") + SDL_GetError());
    // A short read cannot otherwise be told from the end of the file, so the size comes first.
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        SDL_RWclose(rw);
        return failed(whyNot, "cannot tell its size (not a plain file?)");
    }
    // Read in pieces rather than into a buffer of that size: a folder may claim any size.
    std::string bytes;
    char piece[64 * 1024];
    while (true) {
        std::size_t n = SDL_RWread(rw, piece, 1, sizeof piece);
        if (n == 0) break;
        bytes.append(piece, n);
    }
    SDL_RWclose(rw);
    if (static_cast<Sint64>(bytes.size()) != size)
        return failed(whyNot, "read error after " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes");
    return bytes;
}

}  // namespace qv
