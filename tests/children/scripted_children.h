// ScriptedChildren: the scripted child of each game, by game index, for continuous play and the
// benchmarks; a game without a child here gives none.
#pragma once

#include <memory>

#include "tests/children/scripted_child.h"

class GameScene;

namespace children {

class ScriptedChildren {
public:
    // A new child for `game`, the game of index `index` on screen; null when no child plays that
    // game yet (or `game` is not that game).
    static std::unique_ptr<ScriptedChild> forGame(int index, GameScene* game);
    // True when a child plays game `index`.
    static bool hasChild(int index);
};

}  // namespace children
