// The fish game's child, a young one: watches the float and, when a fish shows where it was, taps
// three times a second, each time where the fish was a fifth of a second before (the time to see
// it and move a finger), so a dart in between can make a tap miss.
#pragma once

#include <deque>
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

    // One frame of watching, or a tap and a frame after it.
    float play(stage::TestDriver& driver) override;
    // True when a fish shows on the water now.
    bool seesAFish() const;

private:
    static constexpr int kReactionFrames = 12, kTapFrames = 20;

    GameFish* game_;
    stage::Sprite* float_;
    // Where the fish was in the last frames, oldest first, while one shows.
    std::deque<stage::Vec2> seen_;
    int sinceTap_ = kTapFrames;
};

}  // namespace children
