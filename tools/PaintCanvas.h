#pragma once

#include "platform/math/Color.h"

#include <functional>
#include <string>
#include <vector>

/// A region of the unit square (u to the right, v downwards, both in [0, 1]) with the box
/// that holds it, so painting visits only the pixels that can be inside.
struct Shape {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    std::function<bool(float u, float v)> contains;
};

/// A square RGBA picture in straight (not premultiplied) alpha, painted with antialiased shapes.
class PaintCanvas {
public:
    explicit PaintCanvas(int size, qv::Color background = qv::Color::clear());

    int size() const { return size_; }
    qv::Color at(int x, int y) const { return pixels_[static_cast<size_t>(y) * size_ + x]; }
    void set(int x, int y, qv::Color c) { pixels_[static_cast<size_t>(y) * size_ + x] = c; }
    /// Bilinear sample at unit-square coordinates, clamped at the edges.
    qv::Color sample(float u, float v) const;

    /// Paints the colour over the shape, each pixel weighted by how much of it the shape covers.
    void fill(const Shape& shape, qv::Color color);

    /// Writes an 8-bit RGBA PNG; false (and a log line) when it cannot.
    bool savePng(const std::string& path) const;

private:
    int size_;
    std::vector<qv::Color> pixels_;
};

/// Source-over compositing of straight-alpha colours, the one rule every painter uses.
qv::Color over(qv::Color top, qv::Color bottom);
