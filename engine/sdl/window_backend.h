// The window backend: an SDL window with SDL's accelerated renderer, drawing the same batches as the
// software target (filtering may differ slightly) straight into the window. Also pumps the window's
// events into a WindowEvents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/window_events.h"

namespace stage {

class WindowBackend : public SdlBackend {
public:
    // Opens a resizable window of `width` x `height` pixels titled `title`; null (with a log line) when
    // there is no display. `designSize` maps mouse positions into design units.
    static std::unique_ptr<WindowBackend> create(const std::string& title, int width, int height,
                                                 Size designSize = {1024, 614});
    // True if SDL can open a window here (a display is there and the driver is not "dummy").
    static bool isDisplayAvailable();
    ~WindowBackend() override;

    // Delivers every pending window event to `sink`; returns false once the window was closed.
    bool pumpEvents(WindowEvents& sink);

    // How the window fills the screen: by asking the window manager, or, with none to ask, as a
    // borderless window moved and sized over the whole display. Picked when the window opens.
    enum class FullscreenMode { WindowManager, BorderlessWindow };
    FullscreenMode fullscreenMode() const;
    void setFullscreenMode(FullscreenMode mode);

    // Full screen at the desktop's resolution, or back to the window it was (its size and place).
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // SDL's id of the window (tests post events to it).
    uint32_t windowId() const;

    int targetWidth() const override;
    int targetHeight() const override;
    void beginFrame(Color4B clear, const AffineTransform& worldToPixel) override;
    // Finishes the frame drawn into the window; it shows at present() (or the next pumpEvents).
    void endFrame() override;
    // Shows the frame drawn last, if it is not shown yet.
    void present();
    // The frame drawn last, as long as it has not been presented (render targets: what they hold).
    PixelBuffer readPixels() override;

    struct Impl;

private:
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
