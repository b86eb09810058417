#pragma once

#include "PaintCanvas.h"

/// Wraps a flat square picture onto a glossy jelly ball: a round, antialiased outline that
/// fills the square, the picture bulging towards the viewer, light from the top left, a
/// specular highlight and a darker rim. The jelly's mesh maps the whole square onto its body,
/// whose edge is the inscribed circle, so the ball reads as round while it squashes.
PaintCanvas paintAsBall(const PaintCanvas& flat, int size);
