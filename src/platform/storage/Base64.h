#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// Bytes as text for a JSON member (the standard alphabet, with '=' padding).
std::string base64Encode(std::string_view bytes);
/// The bytes back; nothing when the text is not base64 of that form.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace qv
