/*
 * Thin adapters from file paths to the text and textures that loaders need; the returned loader
 * keeps its own copy of the folder, so it may outlive the call.
 */
#include "platform/render/AssetFiles.h"

#include "platform/render/Texture.h"
#include "platform/storage/FileRead.h"

#include <filesystem>

namespace qv {

std::optional<std::string> readTextFile(const std::string& path) { return readFileBytes(path); }

TextureLoader texturesBeside(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return [folder](const std::string& name) { return Texture::loadPng((folder / name).string()); };
}

}  // namespace qv
