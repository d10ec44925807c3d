// The puzzle game kept at its busiest for timing: the scenery with all its items (the most nodes of
// any game), a character in with its bobbing thought bubble, the wanted item found as soon as the
// bubble shows it (pop, particles, card popup, joy, the character hopping away), every item still to
// find pulsing as a hint, and star bursts. Finds stop short of the tenth, so the run never ends.
#pragma once

class GamePuzzle;

namespace bench {

class PuzzleWorkload {
public:
    explicit PuzzleWorkload(GamePuzzle* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    GamePuzzle* game_;
};

}  // namespace bench
