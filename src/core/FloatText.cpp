/*
 * Both overloads share one std::to_chars template, whose output does not depend on the locale.
 */
#include "core/FloatText.h"

#include <charconv>

namespace {

template <class T>
std::string shortestText(T value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so end marks the length.
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string floatText(float value) { return shortestText(value); }
std::string floatText(double value) { return shortestText(value); }
