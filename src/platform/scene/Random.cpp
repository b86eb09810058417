#include "platform/scene/Random.h"

#include <random>

namespace qv::Random {
namespace {

std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// The stream seeds come from the run's seed and a count, mixed so that no stream repeats the
// shared generator's; before any seed they come from a fixed base, as runs without one always did.
struct StreamSeeds {
    std::uint32_t base = 12345;
    std::uint32_t count = 0;
};
StreamSeeds& streamSeeds() {
    static StreamSeeds s;
    return s;
}

}  // namespace

void seed(std::uint32_t s) {
    generator().seed(s);
    streamSeeds() = StreamSeeds{s, 0};
}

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

std::uint32_t nextStreamSeed() {
    StreamSeeds& s = streamSeeds();
    std::seed_seq mixed{s.base, s.count++};
    std::uint32_t out = 0;
    mixed.generate(&out, &out + 1);
    return out;
}

}  // namespace qv::Random
