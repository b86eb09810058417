/*
 * Reads a picture file whole into memory and wraps the bytes undecoded, so nothing here checks
 * that they form a valid picture.
 */
#include "platform/render/PictureFile.h"

#include "platform/scene/Log.h"
#include "platform/storage/FileRead.h"

#include <filesystem>
#include <optional>

namespace qv {

std::shared_ptr<PictureFile> PictureFile::load(const std::string& path) {
    std::string whyNot;
    std::optional<std::string> bytes = readFileBytes(path, &whyNot);
    if (!bytes) {
        Log::error("[render] cannot read picture " + path + ": " + whyNot);
        return nullptr;
    }
    // stem() drops only the last extension: "cards/share.v2.png" is named "share.v2".
    return std::make_shared<PictureFile>(std::filesystem::path(path).stem().string(), std::move(*bytes));
}

}  // namespace qv
