// The car game's child: watches the road and taps to jump over hurdles and up to high letters and
// stars, and keeps to the road for low letters.
#pragma once

#include <map>
#include <set>

#include "engine/base/geometry.h"
#include "tests/children/scripted_child.h"

class GameCar;

namespace children {

class CarChild : public ScriptedChild {
public:
    // Where the child taps: clear of every button.
    static constexpr stage::Vec2 kTapPoint{600, 300};

    explicit CarChild(GameCar* game);

    // One frame: a tap when now is the time to jump, else a frame of watching.
    float play(stage::TestDriver& driver) override;
    // Looks at the road once; true when now is the time to tap.
    bool wantsToTap();

private:
    // Units a second the road moves, from how far the things on it moved since the last look.
    float estimateSpeed();

    GameCar* game_;
    stage::Node* road_;
    stage::Node* car_;
    std::map<const stage::Node*, float> previous_;
    std::set<const stage::Node*> tapped_;
    float speed_ = 500;
};

}  // namespace children
