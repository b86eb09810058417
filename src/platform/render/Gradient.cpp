#include "platform/render/Gradient.h"

#include "platform/math/Mathf.h"

#include <algorithm>

namespace qv {

Color Gradient::Evaluate(float time) const {
    if (colorKeys.empty()) return Color::white();
    const auto earlier = [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; };
    // Keys are read in time order; content almost always lists them so, and then they are
    // read where they are (particles ask every frame), else from a sorted copy.
    std::vector<ColorKey> sorted;
    if (!std::is_sorted(colorKeys.begin(), colorKeys.end(), earlier)) {
        sorted = colorKeys;
        std::stable_sort(sorted.begin(), sorted.end(), earlier);
    }
    const std::vector<ColorKey>& keys = sorted.empty() ? colorKeys : sorted;
    if (time <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        return mathf::lerp(keys[i - 1].color, keys[i].color, span > 0.f ? (time - keys[i - 1].time) / span : 1.f);
    }
    return keys.back().color;
}

}  // namespace qv
