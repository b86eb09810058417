#pragma once

#include "platform/render/Screen.h"
#include "platform/render/SdlRendererDevice.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace qv {

struct WindowOptions {
    std::string title = "Quivvle";
    int width = 1280;   // window size in screen points; the frame may have more pixels (high DPI)
    int height = 720;
    bool vsync = true;
    bool resizable = true;
};

/// A resizable, high-DPI aware window drawn with SDL's accelerated renderer (software when
/// no accelerated one exists). The frame size follows the window's drawable size.
class SdlWindowDevice final : public SdlRendererDevice {
public:
    ~SdlWindowDevice() override;

    int width() const override;
    /// The window's frame (see Screen::frameForWindow), set as the renderer's logical size.
    Screen::Size frame() const;
    int height() const override;
    void setViewportSize(int /*width*/, int /*height*/) override {}
    void present() override;

    SDL_Window* window() const { return window_; }

private:
    friend std::unique_ptr<SdlWindowDevice> makeSdlWindowDevice(const WindowOptions& options);
    SdlWindowDevice() = default;
    bool open(const WindowOptions& options);
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
};

/// Opens the window, or returns null (logged) when there is no display; initialises SDL video.
std::unique_ptr<SdlWindowDevice> makeSdlWindowDevice(const WindowOptions& options = {});

}  // namespace qv
