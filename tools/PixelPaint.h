#pragma once

#include "PaintCanvas.h"

#include <filesystem>
#include <functional>
#include <string>

/// Paints every pixel with the colour the function gives for its centre (unit-square
/// coordinates, v downwards), composited over what is there: gradients, stripes, glows.
void paintEach(PaintCanvas& canvas, const std::function<qv::Color(float u, float v)>& colorAt);

/// Saves into resources/<folder>/<name>.png, making the folder; false (logged) when it cannot.
bool saveInto(const PaintCanvas& canvas, const std::filesystem::path& resources, const std::string& folder,
              const std::string& name);

/// Smooth 0..1 step between edge0 and edge1.
float smooth(float edge0, float edge1, float x);
