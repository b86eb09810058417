#pragma once

#include <memory>

namespace qv {

class Texture;

/// Textures the renderers make for themselves, once, from code.
namespace MaterialEffects {
/// A white disc whose alpha falls smoothly to 0 at its rim: particles and highlights.
std::shared_ptr<Texture> softDot();
/// A soft white highlight, brightest a little above-left of centre, clear at the borders.
std::shared_ptr<Texture> gloss();
/// The texture cut to a disc with a soft edge of `edge` (fraction of the radius, 0 … 1) and
/// gently shaded towards the rim, so a square picture reads as a ball. Cached per source
/// texture and edge; the source's later pixel changes are not followed.
std::shared_ptr<Texture> rounded(const std::shared_ptr<Texture>& source, float edge);
}  // namespace MaterialEffects

}  // namespace qv
