#include "platform/render/Screen.h"

#include <algorithm>

namespace qv::Screen {

namespace {
int width_ = 1280;
int height_ = 720;
}  // namespace

int width() { return width_; }
int height() { return height_; }

void setSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace qv::Screen
