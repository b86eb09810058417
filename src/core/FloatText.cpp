#include "core/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

template <class T>
std::string shortestText(T value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
#else
    // libc++ 13 (the browser build's) has no floating-point to_chars: whole numbers of a few
    // digits as integers, others at the fewest digits that read back the same.
    if (value == std::trunc(value) && std::fabs(value) < 1e7) return std::to_string(static_cast<long long>(value));
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (digits >= 17 || !std::isfinite(value) || static_cast<T>(std::strtod(buffer, nullptr)) == value) return buffer;
    }
#endif
}

}  // namespace

std::string floatText(float value) { return shortestText(value); }
std::string floatText(double value) { return shortestText(value); }
