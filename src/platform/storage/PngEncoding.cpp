/*
 * Encodes pixels by wrapping them in an SDL surface and letting SDL_image write the PNG to a
 * custom stream, whose write callback appends to a string. The string and the pixels must both
 * outlive the save call.
 */
#include "platform/storage/PngEncoding.h"

#include "platform/scene/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace qv {

namespace {
// An SDL stream that appends everything written to it to a string.
std::size_t appendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL counts whole items here, not bytes; returning fewer than count would mean a failed
    // write.
    return count;
}
Sint64 noSize(SDL_RWops*) { return -1; }
Sint64 noSeek(SDL_RWops*, Sint64, int) { return -1; }
std::size_t noRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
int closeStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

std::optional<std::string> encodePng(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::error("[storage] no pixels to encode as PNG");
        return std::nullopt;
    }
    // The surface borrows the caller's pixels without copying them. Rows are tightly packed at 4
    // bytes a pixel, so a width of 100 gives a pitch of 400.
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
        // The last argument hands the stream over: SDL_image closes it, closeStream() frees it,
        // and rw must not be used afterwards.
        ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::error(std::string("[storage] cannot encode PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace qv
