#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv {

class Texture;

/// Loads a texture named by a file or resource path; null when it cannot.
using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string&)>;

/// The whole file as text, or nullopt when it cannot be read.
std::optional<std::string> readTextFile(const std::string& path);
/// Loads PNGs named relative to the folder of `file`, the way atlas and material files on
/// disk name their textures.
TextureLoader texturesBeside(const std::string& file);

}  // namespace qv
