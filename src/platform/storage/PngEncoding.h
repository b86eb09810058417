#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// The PNG file of width × height RGBA8 pixels (rows top to bottom), in memory; nullopt,
/// logged, when it cannot be encoded.
std::optional<std::string> encodePng(int width, int height, const std::uint8_t* rgba);

/// Whether bytes are a whole PNG file: the signature, a header chunk first, every chunk's
/// length within the bytes, and the end chunk last with nothing after it. A file cut short
/// anywhere fails; damage inside a chunk's data is not looked for.
bool isWholePng(std::string_view bytes);

/// Whether a regular file at path (not a link, which is not followed, nor a folder) holds a
/// whole PNG file.
bool holdsWholePng(const std::filesystem::path& path);

}  // namespace qv
