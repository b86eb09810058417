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
    // Not std::uniform_int_distribution: each standard library draws its own way (the browser
    // build's another than the desktop's), and a seed must make the same level in every build.
    // This is the nearly divisionless multiply-and-shift of a 32-bit draw, redrawing the few
    // draws that would favour some values; the desktop's library draws the same way, so its
    // levels stay as they were.
    std::mt19937& generator = state().generator;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t product = std::uint64_t{generator()} * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{generator()} * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(product >> 32));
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
