#include "platform/scene/Random.h"

#include "platform/scene/Engine.h"

namespace qv::Random {
namespace {

State& state() {
    if (State* provided = Engine::find<State>()) return *provided;
    static State withoutRun;
    return withoutRun;
}

}  // namespace

void seed(std::uint32_t s) {
    State& st = state();
    st.generator.seed(s);
    st.streamBase = s;
    st.streamCount = 0;
}

int range(int minInclusive, int maxExclusive) {
    // An empty or reversed range has no values to draw from; its lower end is the safe answer.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(state().generator);
}

float range(float minInclusive, float maxInclusive) {
    // A raw draw scaled by its own maximum reaches both ends exactly, which
    // uniform_real_distribution (half-open) would not.
    double t = double(state().generator()) / double(std::mt19937::max());
    double v = double(minInclusive) + (double(maxInclusive) - double(minInclusive)) * t;
    return static_cast<float>(v);
}

float value() { return range(0.f, 1.f); }

std::uint32_t nextStreamSeed() {
    State& s = state();
    std::seed_seq mixed{s.streamBase, s.streamCount++};
    std::uint32_t out = 0;
    mixed.generate(&out, &out + 1);
    return out;
}

}  // namespace qv::Random
