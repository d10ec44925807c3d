// The touch debounce the games and the story player share: after a touch passes, the gate stays
// shut for 0.1 s, so at most one touch in a tenth of a second is taken. The reopening runs as an
// action on the owner node, so it pauses with the owner and dies with it.
#pragma once

namespace stage {
class Node;
}

class TouchGate {
public:
    static constexpr float kDebounceSeconds = 0.1f;

    // True when the gate is open: it shuts, and `owner` reopens it 0.1 s later. False while shut.
    bool tryPass(stage::Node* owner);
    // Opens the gate at once.
    void open() { locked_ = false; }
    bool isLocked() const { return locked_; }

private:
    bool locked_ = false;
};
