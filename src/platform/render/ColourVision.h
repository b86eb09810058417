#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <vector>

namespace qv {

/// How colours read to players who see them differently, for checking the art: what must
/// stay apart (a hazard and a wall the jelly may stick to) has to stay apart for them too.
namespace ColourVision {

/// The colour as a viewer without working green cones (deuteranopia, the most common
/// red-green colour blindness) sees it: Machado, Oliveira and Fernandes' 2009 model at full
/// severity, applied to linear light. Alpha is kept.
Color deuteranopia(Color c);
/// The same for every pixel of RGBA8 pixels (rows in any order).
void deuteranopia(std::vector<std::uint8_t>& rgba);

/// Relative luminance of an sRGB colour (0 black to 1 white), as contrast ratios take it.
float luminance(Color c);
/// The contrast ratio of two colours, 1 (the same lightness) to 21 (black on white).
float contrast(Color a, Color b);
/// How far apart two colours look, in lightness and hue alike: their distance in CIELAB (CIE
/// 1976 delta E; about 2 is just noticed, 10 is plain at a glance, 50 and more is far).
float difference(Color a, Color b);

}  // namespace ColourVision
}  // namespace qv
