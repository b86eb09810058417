/*
 * Erases each match and searches on from the gap: "A(Clone)(Clone)" becomes "A".
 */
#include "core/CloneName.h"

#include <string_view>

std::string withoutClone(std::string name) {
    constexpr std::string_view suffix = "(Clone)";
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at)) name.erase(at, suffix.size());
    return name;
}
