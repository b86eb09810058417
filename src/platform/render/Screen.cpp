#include "platform/render/Screen.h"

#include <algorithm>

namespace qv::Screen {

namespace {
int width_ = 1280;
int height_ = 720;
int sleepTimeout_ = SystemSetting;
}  // namespace

int width() { return width_; }
int height() { return height_; }

void setSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

int sleepTimeout() { return sleepTimeout_; }
void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

}  // namespace qv::Screen
