#pragma once

#include <cstdint>

namespace qv {

/// The shared random generator of the game; seedable so runs and tests repeat.
namespace Random {
void seed(std::uint32_t seed);
/// An integer from [minInclusive, maxExclusive); minInclusive when the two are equal.
int range(int minInclusive, int maxExclusive);
/// A float from [minInclusive, maxInclusive], both ends included.
float range(float minInclusive, float maxInclusive);
/// A float from [0, 1].
float value();
}  // namespace Random

}  // namespace qv
