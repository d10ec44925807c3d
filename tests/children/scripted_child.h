// ScriptedChild: a child who plays one game by reading the screen (where things are in the scene
// graph, what they show) and tapping, holding and letting go through the test driver on the
// virtual clock. One subclass per game, in this folder; each game's own test, continuous play, the
// sanitizer run and the continuous-play benchmark all use the same child (ScriptedChildren finds it
// by game index). The child knows nothing of GoogleTest: its users check what it achieved.
#pragma once

#include <string>

#include "engine/runtime/test_driver.h"

namespace stage {
class Node;
}

namespace children {

// Seconds of one virtual frame.
inline constexpr float kFrameSeconds = 1.0f / 60;

class ScriptedChild {
public:
    virtual ~ScriptedChild() = default;

    // Looks at the screen once, acts on what it sees and lets time pass (at least one frame);
    // returns the seconds that passed.
    virtual float play(stage::TestDriver& driver) = 0;
    // Lifts a finger still held (nothing by default).
    virtual void end(stage::TestDriver&) {}

protected:
    // Steps `frames` frames; their seconds.
    static float wait(stage::TestDriver& driver, int frames) {
        driver.stepFrames(frames);
        return float(frames) * kFrameSeconds;
    }
};

// First node called `name` below `root` (depth first, `root` included), or null.
stage::Node* findNamed(stage::Node* root, const std::string& name);

}  // namespace children
