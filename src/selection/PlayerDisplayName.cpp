/*
 * Cuts the key at its first underscore, turns hyphens into spaces and capitalises each word's
 * first letter.
 */
#include "selection/PlayerDisplayName.h"

#include <cctype>

std::string playerDisplayName(const std::string& key) {
    std::string country = key.substr(0, key.find('_'));
    std::string out;
    bool wordStart = true;
    for (char c : country) {
        if (c == '-') {
            out += ' ';
            wordStart = true;
            continue;
        }
        // The unsigned cast matters: toupper is undefined for negative char values.
        out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return out;
}
