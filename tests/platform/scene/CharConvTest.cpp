/*
 * Formats numbers with the standard to_chars and with the library's shortestChars and compares the
 * resulting text, so digits, sign and choice of notation are checked together.
 */
#include "platform/scene/CharConv.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

template <class T>
std::string viaStandard(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

template <class T>
std::string viaFallback(T value) {
    char buffer[64];
    auto [end, ec] = qv::shortestChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

// The browser build's to_chars for floats must write what the standard one writes here.
TEST(CharConv, TheFallbackWritesWhatTheStandardToCharsWrites) {
    // Covers signed zero, fractions with no exact binary form, very large and very small
    // exponents, the largest finite and the smallest positive float, and both infinities.
    const float floats[] = {0.f, -0.f, 30.f, 20.5f, 0.1f, 100.f, 1e20f, 1.5e-7f, 123456789.f, -2.25f, 0.0015f,
                            1.f / 3.f, 75.06944f, 3.4028235e38f, 1e-45f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float f : floats) EXPECT_EQ(viaFallback(f), viaStandard(f)) << f;
    const double doubles[] = {0.0, 25.0, 0.5, 1.0 / 3.0, 1e100, -1234.5678, 2.5e-300, 1e15, 123456789012345678.0};
    for (double d : doubles) EXPECT_EQ(viaFallback(d), viaStandard(d)) << d;
}

TEST(CharConv, TooSmallABufferIsReportedAndKeepsNothing) {
    // The text "20.5" needs four characters, so three bytes are one short. The returned pointer
    // must then be the end of the buffer, as std::to_chars has it.
    char buffer[3];
    auto result = qv::shortestChars(buffer, buffer + sizeof buffer, 20.5f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}
