#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

/// The PNG file of width × height RGBA8 pixels (rows top to bottom), in memory; nullopt,
/// logged, when it cannot be encoded.
std::optional<std::string> encodePng(int width, int height, const std::uint8_t* rgba);

}  // namespace qv
