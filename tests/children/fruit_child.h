// The fruit game's child: watches the fruits fly up and gives every fruit up in the picture one
// tap; the ball, drum and book among them are left alone.
#pragma once

#include <functional>
#include <set>

#include "tests/children/scripted_child.h"

class GameFruit;
namespace stage {
class Sprite;
}

namespace children {

// The fruit picture (1..14 fruits, 15..17 the ball, drum and book) a sprite shows, or 0.
int pictureShown(const stage::Sprite* sprite);
// The first of the pictures that are no fruit.
inline constexpr int kFirstDecoy = 15;

class FruitChild : public ScriptedChild {
public:
    // `skip` returns true for a fruit picture the child lets fall (none by default).
    explicit FruitChild(GameFruit* game, std::function<bool(int picture)> skip = {});

    // A tap on a fruit to tap and nine frames after it, else three frames of watching.
    float play(stage::TestDriver& driver) override;
    // The fruit to tap now, or null.
    stage::Sprite* fruitToTap();

private:
    GameFruit* game_;
    stage::Node* fruits_;
    std::function<bool(int picture)> skip_;
    std::set<const stage::Node*> tapped_;
};

}  // namespace children
