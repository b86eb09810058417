#include "platform/scene/Random.h"

#include <random>

namespace qv::Random {
namespace {

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

}  // namespace

void seed(std::uint32_t s) { generator().seed(s); }

int range(int minInclusive, int maxExclusive) {
    // An empty or reversed range has no values to draw from; its lower end is the safe answer.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(generator());
}

float range(float minInclusive, float maxInclusive) {
    // A raw draw scaled by its own maximum reaches both ends exactly, which
    // uniform_real_distribution (half-open) would not.
    double t = double(generator()()) / double(std::mt19937::max());
    double v = double(minInclusive) + (double(maxInclusive) - double(minInclusive)) * t;
    return static_cast<float>(v);
}

float value() { return range(0.f, 1.f); }

}  // namespace qv::Random
