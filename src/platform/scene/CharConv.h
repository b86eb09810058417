#pragma once

// Floating-point std::to_chars where the standard library lacks it. libc++ 13 (the browser
// build's clang 14) has it for integers only, so the browser build includes this header in every
// file; elsewhere it only declares qv::shortestChars, which gives the same text.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace qv {

/// The shortest text that reads back as the same value, as std::to_chars(first, last, value)
/// writes it: the fewest significant digits that round-trip, in fixed notation unless
/// scientific is shorter ("30", "20.5", "0.1", "1e+20", "inf", "-nan").
template <class T>
std::to_chars_result shortestChars(char* first, char* last, T value) {
    char text[64];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
    } else {
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<T>(std::strtod(text, nullptr)) == value) break;
        }
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        // Fixed notation with as many decimals as those digits need (whole numbers exactly).
        const int exponent = std::atoi(std::strchr(text, 'e') + 1);
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        char fixed[400];  // a double's largest whole number has 309 digits
        const int n = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        if (n > 0 && static_cast<std::size_t>(n) <= std::strlen(text)) std::memcpy(text, fixed, static_cast<std::size_t>(n) + 1);
    }
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc{}};
}

}  // namespace qv

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) { return qv::shortestChars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return qv::shortestChars(first, last, value); }
}  // namespace std
#endif
