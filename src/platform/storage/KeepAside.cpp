/*
 * Checks for anything standing at a path without following links, and uses that to find a free
 * name for a damaged file.
 */
#include "platform/storage/KeepAside.h"

#include "platform/scene/Log.h"

#include <system_error>

namespace qv {

bool somethingAt(const std::filesystem::path& path) {
    std::error_code ec;
    // A dangling link or a folder still stands in the file's place.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

void keepAside(const std::filesystem::path& path, const std::string& problem) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        // Renaming onto an existing file would replace it, so with ".damaged-1" taken the next try
        // is ".damaged-2".
        if (somethingAt(aside)) continue;
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            Log::error("[storage] " + path.string() + " is damaged (" + problem + ") and could not be moved aside: " +
                       ec.message());
        } else {
            Log::error("[storage] " + path.string() + " is damaged (" + problem + "); kept as " + aside.string());
        }
        // Only one rename is tried; a failure is logged and leaves the file where it was.
        return;
    }
}

}  // namespace qv
