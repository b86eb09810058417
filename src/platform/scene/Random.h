#pragma once

#include <cstdint>

namespace qv {

/// The shared random generator of the game; seedable so runs and tests repeat.
namespace Random {
/// Seeds the shared generator and restarts the sequence of stream seeds drawn from it.
void seed(std::uint32_t seed);
/// An integer from [minInclusive, maxExclusive); minInclusive when the two are equal.
int range(int minInclusive, int maxExclusive);
/// A float from [minInclusive, maxInclusive], both ends included.
float range(float minInclusive, float maxInclusive);
/// A float from [0, 1].
float value();
/// The next seed of a sequence made from the run's seed, for things that keep a random stream
/// of their own (particles) so that they take no draws from the shared generator.
std::uint32_t nextStreamSeed();
}  // namespace Random

}  // namespace qv
