// ScriptedChildren: the scripted child of each game, by game index, for continuous play, the
// benchmarks and the tour's `play-game` step; a game without a child here gives none.
#pragma once

#include <memory>

#include "engine/runtime/test_driver.h"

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
    // Its child plays `game` on screen to its ending: from the opening it taps start, then plays
    // for at most `maxSeconds` of virtual time. False when no child plays it, the run did not start
    // or the ending did not come in time. `secondsPlayed`, when given, gets the seconds of play.
    static bool playToEnding(stage::TestDriver& driver, GameScene* game, float maxSeconds, float* secondsPlayed = nullptr);
};

}  // namespace children
