// What the desktop window reports, already in the engine's terms: touches in design units (mouse is
// touch), the back key (Escape, Backspace), the full-screen key (F11), the reload key (F5), a new
// window size, focus lost / gained (background / foreground) and quit.
// The desktop program implements this and wires it into the stage.
#pragma once

#include "engine/base/geometry.h"

namespace stage {

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void onTouchBegan(Vec2 designPoint) = 0;
    virtual void onTouchMoved(Vec2 designPoint) = 0;
    virtual void onTouchEnded(Vec2 designPoint) = 0;
    virtual void onBackKey() = 0;
    virtual void onFullscreenKey() {}
    virtual void onReloadKey() {}
    // The window's drawable size changed (pixels).
    virtual void onResized(int /*pixelWidth*/, int /*pixelHeight*/) {}
    virtual void onFocusLost() = 0;
    virtual void onFocusGained() = 0;
    virtual void onQuit() = 0;
};

}  // namespace stage
