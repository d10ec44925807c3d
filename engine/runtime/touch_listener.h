// One-by-one touch listener: `onTouchBegan` returns true to claim the touch, after which that touch's
// moved / ended / cancelled reach it. A swallowing listener that claims a touch hides it from every
// listener after it (listeners are asked topmost first, in reverse draw order).
#pragma once

#include <functional>

#include "engine/runtime/event_listener.h"
#include "engine/runtime/touch.h"

namespace stage {

class TouchListener : public EventListener {
public:
    // Makes an autoreleased listener with no callbacks.
    static TouchListener* create() { return makeAutoreleased<TouchListener>(); }
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // When true (default false), a claimed touch goes to no listener after this one.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    TouchListener() : EventListener(Kind::Touch) {}

private:
    bool swallow_ = false;
};

}  // namespace stage
