// The real-time loop of a window run: window events become touches (mouse), the back key (Escape,
// Backspace) and trips to the background and back (focus); frames run at the stage's interval until
// the window closes or the app ends itself. The window may be resized or made full screen (F11): the
// design area stretches to fill it (exact fit) and the mouse keeps hitting what it shows. The click that brings the window back (from a link or
// another program) only brings it back: it is not a touch, so it cannot press what lies under it.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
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
    // F5: what setReloadKey gave (the art folder loaded again).
    void onReloadKey() override {
        if (reloadKey_) reloadKey_();
    }
    void onResized(int pixelWidth, int pixelHeight) override;
    void onFocusLost() override;
    void onFocusGained() override;
    void onQuit() override { open_ = false; }

    // Handles the window's pending events once and hands the stage the next frame's input; false when
    // the window was closed. For scripted window runs.
    bool pumpOnce();
    // Called after every frame run() runs (recorded play, the frame meter).
    void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
    void setReloadKey(std::function<void()> hook) { reloadKey_ = std::move(hook); }

    // A press this soon after the window regains focus is the click that gave it the focus.
    static constexpr std::chrono::milliseconds kFocusClick{500};

private:
    // Input while the app is away for a link means the user came back.
    void noticeReturn();
    // True when a press only brings the app back (consumes the focus click).
    bool isReturningPress();
    // Gives the stage one frame's worth of the window's input: a move (the latest of a run of them),
    // a click within one frame, a press, a release or the back key. So each frame's input is one
    // step of a script, and recorded play replays frame for frame.
    void handOnePendingInput();

    struct PendingInput {
        enum class Kind { Began, Moved, Ended, Back } kind;
        stage::Vec2 point;
    };
    std::deque<PendingInput> pending_;
    std::function<void()> afterFrame_;
    std::function<void()> reloadKey_;

    stage::WindowBackend& window_;
    Services& services_;
    bool open_ = true;
    bool touching_ = false;
    std::optional<std::chrono::steady_clock::time_point> focusGainedAt_;
};

}  // namespace desktop
