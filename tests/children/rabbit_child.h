// The rabbit game's child: looks at the holes every nine frames and taps a rabbit that stands
// fully out of its hole.
#pragma once

#include "engine/base/geometry.h"
#include "tests/children/scripted_child.h"

class GameRabbit;
namespace stage {
class Sprite;
}

namespace children {

// True when `rabbit` stands fully out of its hole and still shows its normal picture.
bool standsOut(const stage::Sprite* rabbit);
// The middle of a rabbit standing out, where a child taps.
stage::Vec2 rabbitMiddle(const stage::Sprite* rabbit);

class RabbitChild : public ScriptedChild {
public:
    explicit RabbitChild(GameRabbit* game) : game_(game) {}

    // Nine frames: a tap on the first rabbit standing out (if any) at the first of them.
    float play(stage::TestDriver& driver) override;

private:
    GameRabbit* game_;
};

}  // namespace children
