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
    friend std::unique_ptr<SdlWindowDevice> makeSdlWindowDevice(const WindowOptions& options, std::string& whyNot);
    SdlWindowDevice() = default;
    /// False with the reason in whyNot.
    bool open(const WindowOptions& options, std::string& whyNot);
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
};

/// Opens the window, or returns null with the reason in whyNot (nothing logged: the caller says
/// it in its own words) when there is no display; initialises SDL video. SDL's drivers that
/// draw nowhere ("offscreen", "dummy") count as no display unless SDL_VIDEODRIVER names them:
/// SDL falls back to them by itself, and a window nobody sees would run on unnoticed.
std::unique_ptr<SdlWindowDevice> makeSdlWindowDevice(const WindowOptions& options, std::string& whyNot);

}  // namespace qv
