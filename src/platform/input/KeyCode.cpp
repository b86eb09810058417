/*
 * Maps keys to script names and back through one table indexed by the KeyCode value, so what
 * keyName() writes for a real key, keyFromName() reads again.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace qv {

namespace {
// The order must match the enumerators, and a missing name would leave a null pointer at the end.
constexpr std::array<const char*, static_cast<int>(KeyCode::Count)> kNames = {
    "none", "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
}  // namespace

KeyCode keyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Starts after "none", so that word is treated as unknown.
    for (int i = 1; i < static_cast<int>(kNames.size()); ++i)
        if (lower == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* keyName(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[i] : "none";
}

}  // namespace qv
