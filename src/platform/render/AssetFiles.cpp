#include "platform/render/AssetFiles.h"

#include "platform/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv {

std::optional<std::string> readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TextureLoader texturesBeside(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return [folder](const std::string& name) { return Texture::loadPng((folder / name).string()); };
}

}  // namespace qv
