// The fish game's child: watches the float and, when a fish shows where it was, taps the fish a
// little slower than the debounce, wherever it has darted to.
#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "tests/children/scripted_child.h"

class GameFish;
namespace stage {
class Sprite;
}

namespace children {

// Whether `sprite` shows the sheet frame `frame`.
bool showsFrame(const stage::Sprite* sprite, const std::string& frame);
// What a child sees on the water: the float, or a fish where it was.
bool showsAFish(const stage::Sprite* floatOrFish);
// The middle of a node's box, where a child taps.
stage::Vec2 middleOf(const stage::Node* node);

class FishChild : public ScriptedChild {
public:
    explicit FishChild(GameFish* game);

    // A tap on a fish that shows and eight frames after it, else a tenth of a second of watching.
    float play(stage::TestDriver& driver) override;
    // True when a fish shows on the water now.
    bool seesAFish() const;

private:
    GameFish* game_;
    stage::Sprite* float_;
};

}  // namespace children
