// The jump game's child: watches the character land and then holds a finger on the side of the
// cloud it wants next, the nearest one a bounce can reach, one with a letter or a star if there is
// one; lets go once the character is above it.
#pragma once

#include "tests/children/scripted_child.h"

class GameJump;

namespace children {

class JumpChild : public ScriptedChild {
public:
    // Height on screen of the finger held down.
    static constexpr float kFingerY = 300;

    explicit JumpChild(GameJump* game) : game_(game) {}

    // One frame of watching, with a finger put down or lifted when the child changes its mind.
    float play(stage::TestDriver& driver) override;
    void end(stage::TestDriver& driver) override;

    // Looks once a frame; presses and lets go through the driver (each runs one frame).
    void look(stage::TestDriver& driver);

private:
    void chooseTarget(float landedY);

    GameJump* game_;
    float lastY_ = 0, targetX_ = 0, sinceChange_ = 1;
    bool falling_ = false, hasTarget_ = false;
    int held_ = 0;
};

}  // namespace children
