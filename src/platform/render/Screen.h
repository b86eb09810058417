#pragma once

namespace qv {

/// The frame size in pixels as the render system last saw it (1280 × 720 until a device
/// says otherwise). Cameras, the user interface and scripted input read it.
namespace Screen {
int width();
int height();
/// Set by the render system each frame; tests set it directly.
void setSize(int width, int height);
}  // namespace Screen

}  // namespace qv
