// What the desktop window reports, already in the engine's terms: touches in design units (mouse is
// touch), the back key (Escape, Backspace), focus lost / gained (background / foreground) and quit.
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
    virtual void onFocusLost() = 0;
    virtual void onFocusGained() = 0;
    virtual void onQuit() = 0;
};

}  // namespace stage
