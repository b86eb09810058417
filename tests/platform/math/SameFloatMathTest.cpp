/*
 * Holds the functions of qv::sameFloat to three demands: close to the true value over wide ranges,
 * exact at the special values, and the very ones Box2D uses to turn a body. Results are compared
 * through their bit patterns, either as a distance in representable floats or for equality. The
 * double functions of the C library, rounded to float, serve as the true value.
 */
#include "platform/math/SameFloatMath.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

namespace sf = qv::sameFloat;

// Copying the bytes is the defined way to see a float's bits; reading it through a pointer of
// another type would break the aliasing rules.
std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Distance in representable floats (0: the same float).
std::int64_t ulps(float a, float b) {
    // Puts all floats on one line in order of value. A float's bits are a sign and a magnitude, so
    // negative ones would otherwise count the wrong way. The bits 0x80000001 become -1 and
    // 0x00000001 stay 1, two steps apart, while both zeros land on 0.
    auto ordered = [](float f) {
        const auto u = static_cast<std::int64_t>(bitsOf(f));
        return u & 0x80000000 ? 0x80000000 - u : u;
    };
    // In 64 bits the difference cannot overflow, even between the largest values of opposite sign.
    return std::llabs(ordered(a) - ordered(b));
}

// Each function within one float of the true value (the double function, rounded), over the
// arguments the game gives it and well beyond.
TEST(SameFloatMathTest, EachFunctionIsWithinOneFloatOfTheTrueValue) {
    for (float x = -300.f; x <= 300.f; x += 0.0137f) {
        ASSERT_LE(ulps(sf::sin(x), static_cast<float>(std::sin(double(x)))), 1) << x;
        ASSERT_LE(ulps(sf::cos(x), static_cast<float>(std::cos(double(x)))), 1) << x;
        // Keeps the exponent within about 85.7 either way, where the result is still a normal
        // float: exp overflows a float a little above 88.
        const float e = x / 3.5f;
        ASSERT_LE(ulps(sf::exp(e), static_cast<float>(std::exp(double(e)))), 1) << e;
    }
    for (float y = -40.f; y <= 40.f; y += 0.37f)
        for (float x = -40.f; x <= 40.f; x += 0.41f) {
            ASSERT_LE(ulps(sf::atan2(y, x), static_cast<float>(std::atan2(double(y), double(x)))), 1) << y << " " << x;
            ASSERT_LE(ulps(sf::hypot(y, x), static_cast<float>(std::hypot(double(y), double(x)))), 1) << y << " " << x;
            // The base is never negative, from 0 to 10, because a negative one with a fractional
            // power has no real result. The power runs from -4 to 4.
            const float base = std::fabs(x) / 4.f;
            const float power = y / 10.f;
            ASSERT_LE(ulps(sf::pow(base, power), static_cast<float>(std::pow(double(base), double(power)))), 1)
                << base << " " << power;
        }
}

// Follows the C standard's rules for signed zeros, infinities and NaN, such as pow giving 1 for a
// power of 0 even when the base is NaN.
TEST(SameFloatMathTest, EdgesAreTheCLibrarysOwn) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float pi = static_cast<float>(M_PI), halfPi = static_cast<float>(M_PI / 2);
    struct Case {
        const char* what;
        float got, want;
    };
    const Case cases[] = {
        {"sin 0", sf::sin(0.f), 0.f},           {"sin -0", sf::sin(-0.f), -0.f},
        {"cos 0", sf::cos(0.f), 1.f},           {"atan2 +0 +0", sf::atan2(0.f, 0.f), 0.f},
        {"atan2 +0 -0", sf::atan2(0.f, -0.f), pi}, {"atan2 -0 -0", sf::atan2(-0.f, -0.f), -pi},
        {"atan2 -0 +1", sf::atan2(-0.f, 1.f), -0.f}, {"atan2 1 0", sf::atan2(1.f, 0.f), halfPi},
        {"atan2 -1 0", sf::atan2(-1.f, 0.f), -halfPi}, {"atan2 0 -1", sf::atan2(0.f, -1.f), pi},
        {"atan2 inf inf", sf::atan2(inf, inf), static_cast<float>(M_PI / 4)},
        {"atan2 1 -inf", sf::atan2(1.f, -inf), pi}, {"exp -200", sf::exp(-200.f), 0.f},
        {"exp 200", sf::exp(200.f), inf},       {"exp 0", sf::exp(0.f), 1.f},
        {"pow x 0", sf::pow(nan, 0.f), 1.f},    {"pow 1 y", sf::pow(1.f, nan), 1.f},
        {"pow 0 2", sf::pow(0.f, 2.f), 0.f},    {"pow -0 3", sf::pow(-0.f, 3.f), -0.f},
        {"pow 0 -1", sf::pow(0.f, -1.f), inf},  {"pow -0 -1", sf::pow(-0.f, -1.f), -inf},
        {"pow -2 3", sf::pow(-2.f, 3.f), -8.f}, {"pow -2 2", sf::pow(-2.f, 2.f), 4.f},
        {"pow 2 10", sf::pow(2.f, 10.f), 1024.f}, {"pow 0.5 inf", sf::pow(0.5f, inf), 0.f},
        {"pow 2 -inf", sf::pow(2.f, -inf), 0.f}, {"pow -1 inf", sf::pow(-1.f, inf), 1.f},
        {"pow -inf 3", sf::pow(-inf, 3.f), -inf}, {"pow inf -2", sf::pow(inf, -2.f), 0.f},
        {"hypot inf nan", sf::hypot(inf, nan), inf}, {"hypot 3 4", sf::hypot(3.f, 4.f), 5.f},
    };
    // Compared as bits because == holds 0 and -0 to be equal, and the sign of a zero is part of
    // what these cases check.
    for (const Case& c : cases) EXPECT_EQ(bitsOf(c.got), bitsOf(c.want)) << c.what << ": " << c.got;
    // NaN has many bit patterns and is not equal even to itself, so these results are tested apart
    // from the table.
    EXPECT_TRUE(std::isnan(sf::sin(inf)));
    EXPECT_TRUE(std::isnan(sf::cos(nan)));
    EXPECT_TRUE(std::isnan(sf::pow(-2.f, 0.5f)));
    EXPECT_TRUE(std::isnan(sf::atan2(nan, 1.f)));
    // Far beyond any game angle the answers stay in range and finite.
    EXPECT_LE(std::fabs(sf::sin(3.0e9f)), 1.f);
    // A NaN would fail this as well, since every comparison with it is false.
    EXPECT_LE(std::fabs(sf::cos(-7.0e20f)), 1.f);
}

// Box2D is a library of the system's, built against the C library's sinf and cosf: a body's
// rotation must come from these functions, or the browser build's simulation (where Box2D is
// built with the game) would part from the desktop's.
TEST(SameFloatMathTest, BoxTwoDTurnsBodiesWithTheseFunctions) {
    // No gravity and no Step: the test needs the world just to own a body.
    b2World world(b2Vec2(0.f, 0.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    int checked = 0;
    for (float angle = -20.f; angle <= 20.f; angle += 0.00731f, ++checked) {
        // Box2D works out the sine and cosine for the new angle inside this call, so the rotation
        // can be read at once.
        body->SetTransform(b2Vec2(0.f, 0.f), angle);
        const b2Rot q = body->GetTransform().q;
        // Bit for bit, not within a tolerance: a difference of one float would grow from step to
        // step in a simulation.
        ASSERT_EQ(bitsOf(q.s), bitsOf(sf::sin(angle))) << angle;
        ASSERT_EQ(bitsOf(q.c), bitsOf(sf::cos(angle))) << angle;
    }
    // Shows that the loop really ran; 40 divided by 0.00731 gives about 5470 angles.
    EXPECT_GT(checked, 5000);
}

}  // namespace
