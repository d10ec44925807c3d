// The real-time loop of a window run: window events become touches (mouse), the back key (Escape,
// Backspace) and trips to the background and back (focus); frames run at the stage's interval until
// the window closes or the app ends itself.
#pragma once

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
    void onFocusLost() override;
    void onFocusGained() override;
    void onQuit() override { open_ = false; }

    // Handles the window's pending events once; false when it was closed. For scripted window runs.
    bool pumpOnce();

private:
    // Input while the app is away for a link means the user came back.
    void noticeReturn();

    stage::WindowBackend& window_;
    Services& services_;
    bool open_ = true;
    bool touching_ = false;
};

}  // namespace desktop
