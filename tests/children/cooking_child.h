// The cooking game's child: looks at the pan every nine frames and taps a cookie once it is golden.
#pragma once

#include "tests/children/scripted_child.h"

class GameCooking;
namespace stage {
class Sprite;
}

namespace children {

// The stage of baking a pan cookie shows (by its picture), or -1 for none / gone.
int stageShown(const stage::Sprite* cookie);

class CookingChild : public ScriptedChild {
public:
    explicit CookingChild(GameCooking* game) : game_(game) {}

    // Nine frames: a tap on the first golden cookie (if any) at the first of them.
    float play(stage::TestDriver& driver) override;

private:
    GameCooking* game_;
};

}  // namespace children
