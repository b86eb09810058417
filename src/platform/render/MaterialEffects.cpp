/*
 * Makes effect textures in code and keeps them for later calls. softDot and gloss each build one
 * white image on first use, with the shape held in its alpha; rounded derives a shaded disc from a
 * source texture and stores it per source and edge width. Texels are mapped to [-1, 1] on both
 * axes, so a radius of 1 touches the middle of each side. Callers share the returned textures, so
 * a change to one shows for its other users.
 */
#include "platform/render/MaterialEffects.h"

#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace qv::MaterialEffects {

namespace {
// Climbs from 0 at e0 to 1 at e1 with flat ends; halfway gives 0.25 * (3 - 1) = 0.5. The two
// limits must differ.
float smoothstep(float e0, float e1, float x) {
    float t = mathf::clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// A white texture whose alpha is f(dx, dy) over [-1, 1]².
template <class F>
std::shared_ptr<Texture> whiteWithAlpha(const char* name, int size, F alpha) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The half samples texel centres and keeps the image symmetric: at size 64, dx runs
            // from -0.984 to 0.984.
            float dx = (x + 0.5f) / size * 2.f - 1.f, dy = (y + 0.5f) / size * 2.f - 1.f;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(alpha(dx, dy)) * 255.f));
        }
    return std::make_shared<Texture>(name, size, size, std::move(px));
}
}  // namespace

std::shared_ptr<Texture> softDot() {
    static std::shared_ptr<Texture> t = whiteWithAlpha("soft-dot", 64, [](float dx, float dy) {
        float r = std::sqrt(dx * dx + dy * dy);
        return 1.f - smoothstep(0.35f, 1.f, r);
    });
    return t;
}

std::shared_ptr<Texture> gloss() {
    static std::shared_ptr<Texture> t = whiteWithAlpha("gloss", 128, [](float dx, float dy) {
        // An ellipse leaning with the light from the upper left, with a hot spot inside it.
        float ex = (dx * 0.8f + dy * 0.6f) / 0.95f, ey = (-dx * 0.6f + dy * 0.8f) / 0.62f;
        // ex and ey are the offset turned onto the ellipse's axes and divided by its radii, so r =
        // 1 is its rim.
        float r = std::sqrt(ex * ex + ey * ey);
        float body = 1.f - smoothstep(0.25f, 1.f, r);
        float hx = dx + 0.18f, hy = dy + 0.12f;
        float spot = 1.f - smoothstep(0.f, 0.32f, std::sqrt(hx * hx + hy * hy));
        // The weights add up to 1, so full body and full spot together just reach full alpha.
        return body * 0.35f + spot * 0.65f;
    });
    return t;
}

std::shared_ptr<Texture> rounded(const std::shared_ptr<Texture>& source, float edge) {
    if (!source || source->width() == 0 || source->height() == 0) return source;
    // An edge of 0 would make both smoothstep limits equal and divide by zero.
    edge = mathf::clamp(edge, 0.01f, 1.f);
    using Key = std::pair<const Texture*, int>;
    static std::map<Key, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Texture>>> cache;
    // Rounding to thousandths lets close edges share a texture: 0.3 and 0.3001 both give 300.
    Key key{source.get(), static_cast<int>(std::lround(edge * 1000.f))};
    auto it = cache.find(key);
    // A new texture can get the address of a destroyed one; the weak pointer detects that without
    // keeping the source alive.
    if (it != cache.end() && it->second.first.lock() == source) return it->second.second;

    const int w = source->width(), h = source->height();
    // A copy, so the source keeps its own pixels.
    std::vector<std::uint8_t> px = source->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f) / w * 2.f - 1.f, dy = (y + 0.5f) / h * 2.f - 1.f;
            float r = std::sqrt(dx * dx + dy * dy);
            float alpha = 1.f - smoothstep(1.f - edge, 1.f, r);
            // Darker towards the rim and the lower right, as a lit sphere would be.
            float shade = 1.f - 0.28f * smoothstep(0.45f, 1.f, r) - 0.08f * mathf::clamp01((dx + dy) * 0.5f + 0.2f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(p[c] * mathf::clamp01(shade)));
            // Multiplying preserves transparency the source already had.
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * alpha));
        }
    auto t = std::make_shared<Texture>(source->name() + "(rounded)", w, h, std::move(px));
    cache[key] = {source, t};
    return t;
}

}  // namespace qv::MaterialEffects
