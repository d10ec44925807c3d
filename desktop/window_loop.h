// The real-time loop of a window run: window events become touches (mouse), the back key (Escape,
// Backspace) and trips to the background and back (focus); frames run at the stage's interval until
// the window closes or the app ends itself. The window may be resized or made full screen (F11): the
// design area stretches to fill it (exact fit) and the mouse keeps hitting what it shows. The click that brings the window back (from a link or
// another program) only brings it back: it is not a touch, so it cannot press what lies under it.
#pragma once

#include <chrono>
#include <optional>

#include "engine/sdl/window_events.h"

namespace stage {
class WindowBackend;
}

namespace desktop {

class Services;

class WindowLoop : public stage::WindowEvents {
public:
    WindowLoop(stage::WindowBackend& window, Services& services);

    // Runs until the window closes (status 0) or the app asks to end (its status).
    int run();

    void onTouchBegan(stage::Vec2 designPoint) override;
    void onTouchMoved(stage::Vec2 designPoint) override;
    void onTouchEnded(stage::Vec2 designPoint) override;
    void onBackKey() override;
    // F11: full screen and back; the design area keeps its exact fit.
    void onFullscreenKey() override;
    void onResized(int pixelWidth, int pixelHeight) override;
    void onFocusLost() override;
    void onFocusGained() override;
    void onQuit() override { open_ = false; }

    // Handles the window's pending events once; false when it was closed. For scripted window runs.
    bool pumpOnce();

    // A press this soon after the window regains focus is the click that gave it the focus.
    static constexpr std::chrono::milliseconds kFocusClick{500};

private:
    // Input while the app is away for a link means the user came back.
    void noticeReturn();
    // True when a press only brings the app back (consumes the focus click).
    bool isReturningPress();

    stage::WindowBackend& window_;
    Services& services_;
    bool open_ = true;
    bool touching_ = false;
    std::optional<std::chrono::steady_clock::time_point> focusGainedAt_;
};

}  // namespace desktop
