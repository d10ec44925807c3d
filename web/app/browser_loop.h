// The page's frame loop: the canvas's events become touches (the first finger, or the mouse; a second
// finger is never taken for the first), the back key (Escape, Backspace, or the browser's back, which
// stays on the page) and trips to the background and back (page visibility). Frames run at the
// stage's interval on the page's animation frames; or, when the page is driven frame by frame (tests),
// exactly when the driver steps them on the virtual clock. The canvas fills the window and the design
// area fills the canvas (exact fit), following resizes and rotation.
#pragma once

#include <deque>

#include "engine/base/geometry.h"
#include "engine/sdl/window_events.h"

namespace stage {
class WindowBackend;
}

namespace web {

class BrowserServices;

class BrowserLoop : public stage::WindowEvents {
public:
    BrowserLoop(stage::WindowBackend& window, BrowserServices& services, bool stepped);

    // One animation frame of the page; nothing when stepped.
    void animationFrame();
    // Stepped: runs `frames` frames of the virtual clock, handing each the input that arrived.
    void step(int frames);
    // The page was hidden or shown.
    void onVisibility(bool visible);
    bool isStepped() const { return stepped_; }
    bool isInBackground() const;
    // Mean time of the frames run on the page's animation frames since the last call, in ms (0: none).
    double takeMeanFrameMilliseconds();

    void onTouchBegan(stage::Vec2 designPoint) override;
    void onTouchMoved(stage::Vec2 designPoint) override;
    void onTouchEnded(stage::Vec2 designPoint) override;
    void onBackKey() override;
    void onResized(int pixelWidth, int pixelHeight) override;
    // Focus comes and goes with the page's own controls; visibility is what sends the app away.
    void onFocusLost() override {}
    void onFocusGained() override {}
    void onQuit() override {}

private:
    struct Input {
        enum class Kind { Began, Moved, Ended, Back } kind;
        stage::Vec2 point;
    };
    // Window events in, one frame's input to the stage; false once the app has ended.
    bool beforeFrame();
    void handPendingInput();

    stage::WindowBackend& window_;
    BrowserServices& services_;
    bool stepped_;
    bool touching_ = false;
    bool ended_ = false;
    std::deque<Input> pending_;
    double frameMilliseconds_ = 0;
    int framesTimed_ = 0;
};

}  // namespace web
