// Keyboard listener. The phone's back key is `KeyCode::Back` (code 6); the desktop program maps
// Escape and Backspace to it. Every listener hears every key unless one stops propagation.
#pragma once

#include <functional>

#include "engine/runtime/event_listener.h"
#include "engine/runtime/touch.h"

namespace stage {

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
};

class KeyboardListener : public EventListener {
public:
    // Makes an autoreleased listener with no callbacks.
    static KeyboardListener* create() { return makeAutoreleased<KeyboardListener>(); }
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    KeyboardListener() : EventListener(Kind::Keyboard) {}
};

}  // namespace stage
