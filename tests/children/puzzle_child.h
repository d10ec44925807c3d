// The puzzle game's child: looks at the picture in the thought bubble, finds the same picture in
// the scenery and taps the part of it that is not hidden behind what is drawn in front of it.
#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "tests/children/scripted_child.h"

class GamePuzzle;
namespace stage {
class Sprite;
class SpriteFrame;
}  // namespace stage

namespace children {

class PuzzleChild : public ScriptedChild {
public:
    explicit PuzzleChild(GamePuzzle* game);

    // A tap on the picture asked for (when the bubble asks), then a tenth of a second of watching.
    float play(stage::TestDriver& driver) override;
    // Taps the picture the bubble asks for (one frame) and steps a frame more; the number of pictures in the
    // scenery like it (0: none asked, or none found, and no tap).
    size_t tapAsked(stage::TestDriver& driver);

    // The picture the bubble asks for, or null while the bubble shows none.
    const stage::SpriteFrame* askedFor() const;
    // Every sprite of the scenery showing `picture` (the bubble's own copy is not in the scenery).
    std::vector<stage::Sprite*> sameAs(const stage::SpriteFrame* picture) const;
    // A point of `item` that shows: of a grid over its box, the one covered by the fewest things
    // drawn over it (pictures later in the same depth, or in front), nearest the middle.
    stage::Vec2 visiblePointOf(const stage::Sprite* item) const;

private:
    GamePuzzle* game_;
    stage::Node* play_;
};

}  // namespace children
