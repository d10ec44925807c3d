// The magic game's child: looks at Mizzo's thought bubble, finds the drop carrying that wand and
// throws at it, a little ahead, as it floats left.
#pragma once

#include <string>
#include <vector>

#include "tests/children/scripted_child.h"

class GameMagic;

namespace children {

// Units a second a drop floats left.
inline constexpr float kDropSpeed = 1224.0f / 15;

// The picture `node` shows among `pictures`, or "".
std::string pictureOf(const stage::TestDriver& driver, const stage::Node* node, const std::vector<std::string>& pictures);
// The wand picture ("wand1.png" .. "wand10.png") `node` shows, or "".
std::string wandPictureOf(const stage::TestDriver& driver, const stage::Node* node);
// The drop whose wand shows the picture in the thought bubble, on screen; null if none.
stage::Node* wantedDropOnScreen(const stage::TestDriver& driver, const GameMagic* game);

class MagicChild : public ScriptedChild {
public:
    explicit MagicChild(GameMagic* game) : game_(game) {}

    // A throw at the wanted drop when it is on screen and a ball can be thrown, else a frame of watching.
    float play(stage::TestDriver& driver) override;

private:
    GameMagic* game_;
};

}  // namespace children
