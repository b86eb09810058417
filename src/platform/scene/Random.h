#pragma once

#include <cstdint>
#include <random>

namespace qv {

/// The shared random generator of the game; seedable so runs and tests repeat.
///
/// The functions draw from the engine's Random::State service, which whoever puts a run
/// together provides (engine.provide<Random::State>) and seeds with the run's seed; with no
/// engine or none provided, from a state kept for the whole process, seeded from the system.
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

/// One run's generator and its sequence of stream seeds, as the functions above see them.
struct State {
    std::mt19937 generator{std::random_device{}()};
    // The stream seeds come from the run's seed and a count, mixed so that no stream repeats
    // the shared generator's; before any seed they come from a fixed base, as runs without one
    // always did.
    std::uint32_t streamBase = 12345;
    std::uint32_t streamCount = 0;
};
}  // namespace Random

}  // namespace qv
