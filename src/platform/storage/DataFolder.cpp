/*
 * Picks one data folder by precedence, then creates and checks it. A chosen folder that proves
 * unusable gives an empty path; the next candidate is not tried.
 */
#include "platform/storage/DataFolder.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace qv {

namespace {

std::filesystem::path platformFolder() {
    char* pref = SDL_GetPrefPath("Quivvle", "Quivvle");
    if (!pref) {
        Log::error(std::string("[storage] no per-user data folder: ") + SDL_GetError());
        return {};
    }
    std::filesystem::path folder(pref);
    // SDL allocated the string, so SDL frees it, after the path has taken its copy.
    SDL_free(pref);
    return folder;
}

}  // namespace

std::filesystem::path DataFolder::prepare(const std::filesystem::path& folder, std::string& whyNot) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second call is skipped after a failure because it would overwrite the error code that
    // whyNot reports.
    std::filesystem::path absolute = ec ? folder : std::filesystem::absolute(folder, ec);
    if (ec || !std::filesystem::is_directory(absolute)) {
        whyNot = ec ? ec.message() : std::string("not a folder");
        return {};
    }
    return absolute.lexically_normal();
}

std::filesystem::path DataFolder::resolve(const std::string& commandLineFolder) {
    std::filesystem::path folder;
    if (!commandLineFolder.empty()) {
        // A variable that is set but empty counts as not set.
        folder = commandLineFolder;
    } else if (const char* env = std::getenv(environmentVariable); env && *env) {
        folder = env;
    } else {
        folder = platformFolder();
        if (folder.empty()) return {};
    }
    std::string whyNot;
    std::filesystem::path usable = prepare(folder, whyNot);
    if (usable.empty()) Log::error("[storage] cannot use data folder " + folder.string() + ": " + whyNot);
    return usable;
}

// Withdraws this object from the current engine, which must not go on offering a folder that is
// gone.
DataFolder::~DataFolder() { Engine::withdrawFromCurrent(this); }

}  // namespace qv
