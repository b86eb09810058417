#pragma once

#include <optional>
#include <string>

namespace qv {

/// The whole file as bytes, read through SDL's file streams so the same call can later read
/// from inside a phone's app package. Nothing when the file cannot be opened, its size cannot
/// be told (a folder in its place) or a read fails part-way; whyNot then says why.
std::optional<std::string> readFileBytes(const std::string& path, std::string* whyNot = nullptr);

}  // namespace qv
