#include "platform/render/ColourVision.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The two things the jelly meets on a wall or in a pit, as a red-green colour-blind player
// sees them: the spike that ends the game and the purple wall it sticks to must differ in shape
// and in pattern, not only in red against purple.
namespace {

struct Seen {
    float seeThrough = 0.f;  // share of the tile's pixels
    std::vector<float> luminances;  // of the opaque pixels
    qv::Color mean;
};

Seen seenWithDeuteranopia(const std::string& picture) {
    const auto texture = qv::Texture::loadPng(std::string(QUIVVLE_CONTENT_DIR) + "/resources/world/" + picture + ".png");
    Seen seen;
    if (!texture) {
        ADD_FAILURE() << "no picture " << picture;
        return seen;
    }
    std::vector<std::uint8_t> px = texture->pixels();
    qv::ColourVision::deuteranopia(px);
    float r = 0.f, g = 0.f, b = 0.f;
    int clear = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] < 128) {
            ++clear;
            continue;
        }
        const qv::Color c = qv::Color::bytes(px[i], px[i + 1], px[i + 2]);
        seen.luminances.push_back(qv::ColourVision::luminance(c));
        r += c.r, g += c.g, b += c.b;
    }
    const float n = static_cast<float>(std::max<size_t>(1, seen.luminances.size()));
    seen.mean = {r / n, g / n, b / n, 1.f};
    seen.seeThrough = static_cast<float>(clear) / static_cast<float>(px.size() / 4);
    std::sort(seen.luminances.begin(), seen.luminances.end());
    return seen;
}

// The contrast between the lighter and the darker parts of a picture (its 90th and 10th
// percentile): how strongly its pattern shows without any hue.
float patternContrast(const Seen& s) {
    if (s.luminances.empty()) return 1.f;
    const float lo = s.luminances[s.luminances.size() / 10], hi = s.luminances[s.luminances.size() * 9 / 10];
    return (hi + 0.05f) / (lo + 0.05f);
}

TEST(HazardArtTest, SpikesAndStickyWallsDifferInShapeAndPatternWithoutRedAndGreen) {
    const Seen spike = seenWithDeuteranopia("spike"), wall = seenWithDeuteranopia("wall_sticky");
    // Shape: a spike is a point standing in its tile, a wall fills its own.
    EXPECT_GT(spike.seeThrough, 0.3f);
    EXPECT_EQ(wall.seeThrough, 0.f);
    // Pattern: the wall's stripes stand out by lightness alone.
    EXPECT_GE(patternContrast(wall), 1.8f);
    // And even their colours stay apart (about 10 is plain at a glance).
    EXPECT_GE(qv::ColourVision::difference(spike.mean, wall.mean), 25.f);
}

}  // namespace
