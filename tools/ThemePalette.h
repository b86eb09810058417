#pragma once

#include "platform/math/Color.h"

#include <vector>

/// How a theme's ground is layered under its surface.
enum class FillPattern { Specks, Strata, Bricks, Craters };

/// The colours and shapes of one theme's ground tiles.
struct GroundLook {
    const char* theme;
    qv::Color edgeHighlight;  // the sunlit first rows of the surface
    qv::Color surfaceLight, surfaceDark;
    float lipDepth, lipSwing, lipWaves, lipSharpness;  // the surface's lower edge, in tile heights
    qv::Color fillLight, fillDark;
    qv::Color speckLight, speckDark;
    FillPattern pattern;
};

/// The six themes' ground, in the game's theme order (dirt, grass, planet, sand, snow, stone).
const std::vector<GroundLook>& groundLooks();
