#pragma once

#include "PaintCanvas.h"

#include <utility>
#include <vector>

// Building blocks for painting from code. Coordinates are the unit square: u to the right,
// v downwards, so (0, 0) is the top-left corner as in the saved picture.
namespace shapes {

using Point = std::pair<float, float>;

Shape rect(float u0, float v0, float u1, float v1);
Shape circle(float cu, float cv, float radius);
/// Any simple polygon, by the even-odd rule.
Shape polygon(std::vector<Point> points);
/// A star with one point straight up; rotationDegrees turns it clockwise. The default inner
/// ratio lines up the edges of a five-pointed star.
Shape star(float cu, float cv, float outerRadius, float rotationDegrees = 0.f, int points = 5,
           float innerRatio = 0.381966f);
/// A straight band of the given width between two points, squared off at both ends.
Shape band(Point a, Point b, float width);
/// The part of a that b also covers.
Shape intersect(Shape a, Shape b);
/// The part of a that b does not cover.
Shape minus(Shape a, Shape b);
/// The part of a on the left of the directed line from p to q (as seen in the picture).
Shape leftOf(Shape a, Point p, Point q);

}  // namespace shapes
