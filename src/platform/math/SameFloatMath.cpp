#include "platform/math/SameFloatMath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace qv::sameFloat {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiOver2 = 1.57079632679489655800e+00;
constexpr double kPiOver4 = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in two parts, the first with 33 bits, so that k times it is exact for any k below 2^20.
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// ln 2 in two parts the same way, and 1 / ln 2.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

// A series' coefficients, made by the compiler in the same IEEE arithmetic as at run time.
template <int N, class Term>
constexpr std::array<double, N> coefficients(Term term) {
    std::array<double, N> c{};
    for (int n = 0; n < N; ++n) c[n] = term(n);
    return c;
}
constexpr double alternating(int n) { return n % 2 ? -1.0 : 1.0; }
constexpr auto kSin = coefficients<9>([](int n) { return alternating(n) / factorial(2 * n + 1); });
constexpr auto kCos = coefficients<10>([](int n) { return alternating(n) / factorial(2 * n); });
constexpr auto kAtan = coefficients<25>([](int n) { return alternating(n) / (2 * n + 1); });
constexpr auto kExp = coefficients<17>([](int n) { return 1.0 / factorial(n); });
constexpr auto kAtanh = coefficients<15>([](int n) { return 1.0 / (2 * n + 1); });

// A series in x by Horner's rule, from the smallest term: within the reduced ranges below each
// leaves far less than a double's last bit out.
template <std::size_t N>
double series(const std::array<double, N>& c, double x) {
    double p = 0.0;
    for (std::size_t n = N; n-- > 0;) p = c[n] + x * p;
    return p;
}

double sinSeries(double r) { return r * series(kSin, r * r); }  // |r| <= pi/4
double cosSeries(double r) { return series(kCos, r * r); }

// x = k pi/2 + r with |r| <= pi/4; returns r and the quadrant k mod 4.
double reduce(double x, int& quadrant) {
    // Beyond a million radians (never a game angle) the exact remainder of 2 pi keeps k small.
    if (std::fabs(x) > 1.0e6) x = std::fmod(x, kTwoPi);
    const double k = std::nearbyint(x * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    // Near 0 the argument is its own remainder, and keeps its sign (sin -0 is -0).
    if (k == 0.0) return x;
    return (x - k * kPiOver2Hi) - k * kPiOver2Lo;
}

double atanUnit(double t) {  // 0 <= t <= 1
    double base = 0.0;
    // Past tan(pi/8), atan t = pi/4 + atan((t - 1) / (t + 1)), whose argument is small again.
    if (t > 0.41421356237309503) {
        base = kPiOver4;
        t = (t - 1.0) / (t + 1.0);
    }
    return base + t * series(kAtan, t * t);
}

// e^z for a result in float's range or just past it (else 0 or infinity).
double expFloatRange(double z) {
    if (z > 90.0) return kInfinity;
    if (z < -110.0) return 0.0;
    const double k = std::nearbyint(z * kInvLn2);
    const double r = (z - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln 2 / 2
    // A power of two times a double well inside its range: exact.
    return std::ldexp(series(kExp, r), static_cast<int>(k));
}

double logPositive(double x) {  // finite, above 0
    int e = 0;
    double m = std::frexp(x, &e);  // exact
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    // log m = 2 atanh s, with |s| <= 0.172.
    const double s = (m - 1.0) / (m + 1.0);
    return e * kLn2 + 2.0 * s * series(kAtanh, s * s);
}

}  // namespace

float sin(float x) {
    if (!std::isfinite(x)) return x - x;
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    const double v = quadrant == 0 ? sinSeries(r) : quadrant == 1 ? cosSeries(r) : quadrant == 2 ? -sinSeries(r) : -cosSeries(r);
    return static_cast<float>(v);
}

float cos(float x) {
    if (!std::isfinite(x)) return x - x;
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    const double v = quadrant == 0 ? cosSeries(r) : quadrant == 1 ? -sinSeries(r) : quadrant == 2 ? -cosSeries(r) : sinSeries(r);
    return static_cast<float>(v);
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ax = std::fabs(double(x)), ay = std::fabs(double(y));
    double a = 0.0;
    if (std::isinf(ax) && std::isinf(ay)) a = kPiOver4;
    else if (ax == 0.0 && ay == 0.0) a = 0.0;
    else if (ay <= ax) a = atanUnit(ay / ax);
    else a = kPiOver2 - atanUnit(ax / ay);
    if (std::signbit(x)) a = kPi - a;
    return static_cast<float>(std::copysign(a, double(y)));
}

float exp(float x) {
    if (std::isnan(x)) return x;
    return static_cast<float>(expFloatRange(x));
}

float pow(float x, float y) {
    if (y == 0.f || x == 1.f) return 1.f;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double dx = x, dy = y;
    const bool whole = std::floor(dy) == dy;
    const bool odd = whole && std::fabs(dy) < 9.0e15 && std::fmod(dy, 2.0) != 0.0;
    if (std::isinf(dy)) {
        const double ax = std::fabs(dx);
        if (ax == 1.0) return 1.f;
        return (ax < 1.0) == (dy > 0.0) ? 0.f : kInfinity;
    }
    if (x == 0.f || std::isinf(dx)) {
        // Zero or infinity to a power: the sign survives an odd whole power only.
        const bool big = (x == 0.f) != (dy > 0.0);
        const float magnitude = big ? kInfinity : 0.f;
        return odd ? std::copysign(magnitude, x) : magnitude;
    }
    if (dx < 0.0 && !whole) return std::numeric_limits<float>::quiet_NaN();
    const double v = expFloatRange(dy * logPositive(std::fabs(dx)));
    return static_cast<float>(dx < 0.0 && odd ? -v : v);
}

float hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return kInfinity;
    // Float squares are exact in double; one rounding for the sum, one for the root.
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace qv::sameFloat

// The C library's names, for Box2D and every other caller (see the header). glibc declares
// them as not throwing, musl plainly; a definition must say what the declaration says.
#if defined(__GLIBC__)
#define QV_AS_DECLARED noexcept
#else
#define QV_AS_DECLARED
#endif
extern "C" {
float sinf(float x) QV_AS_DECLARED { return qv::sameFloat::sin(x); }
float cosf(float x) QV_AS_DECLARED { return qv::sameFloat::cos(x); }
void sincosf(float x, float* s, float* c) QV_AS_DECLARED {
    *s = qv::sameFloat::sin(x);
    *c = qv::sameFloat::cos(x);
}
float atan2f(float y, float x) QV_AS_DECLARED { return qv::sameFloat::atan2(y, x); }
float expf(float x) QV_AS_DECLARED { return qv::sameFloat::exp(x); }
float powf(float x, float y) QV_AS_DECLARED { return qv::sameFloat::pow(x, y); }
float hypotf(float x, float y) QV_AS_DECLARED { return qv::sameFloat::hypot(x, y); }
}
