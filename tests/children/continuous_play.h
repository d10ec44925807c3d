// ContinuousPlay: a scripted child playing round the games without the menu, as a child does who
// taps on at every ending: each game with a child (ScriptedChildren) is played to its ending, the
// engine's live objects are counted there, and a tap goes on to the next game (after 9 comes 0).
// Games not built or without a child are passed over by the route to the next game. Each game
// starts from a random seed of its own, so a game plays the same way in every round and its counts
// at the ending can be compared round with round. Used by the continuous-play test, the sanitizer
// run and the continuous-play benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "Classes/frame/GameScene.h"
#include "engine/runtime/test_driver.h"

namespace children {

// What is alive in the engine at a moment: nodes, all reference-counted objects, textures (alive,
// and held by the texture cache), sprite frames and sheets in the sheet cache, effects playing,
// per-frame updates, timers and running actions.
struct LiveCounts {
    int64_t nodes = 0;
    int64_t objects = 0;
    int64_t textures = 0;
    size_t cachedTextures = 0;
    size_t frames = 0;
    size_t sheets = 0;
    size_t sounds = 0;
    size_t updates = 0;
    size_t timers = 0;
    size_t actions = 0;

    bool operator==(const LiveCounts&) const = default;
    // One line: "nodes 812, objects 2040, ...".
    std::string describe() const;
};

// Counts what is alive now (after emptying the release pool).
LiveCounts countLive();

// One game as continuous play played it.
struct PlayedGame {
    int index = -1;
    bool reachedEnding = false;
    int cardsWon = 0;
    float secondsPlayed = 0;
    LiveCounts atEnding;
};

class ContinuousPlay {
public:
    struct Options {
        // Virtual seconds a child may take for one game before it counts as not won.
        float maxSecondsPerGame = 600;
        // Game i starts from seed `seedBase` + i.
        uint64_t seedBase = 4000;
    };

    // Installs the routes continuous play takes (on to the next game with a child, each game from
    // its own seed) over the app's; the destructor puts the app's back.
    ContinuousPlay(stage::TestDriver& driver, Options options);
    explicit ContinuousPlay(stage::TestDriver& driver) : ContinuousPlay(driver, Options{}) {}
    ~ContinuousPlay();
    ContinuousPlay(const ContinuousPlay&) = delete;
    ContinuousPlay& operator=(const ContinuousPlay&) = delete;

    // True when continuous play plays game `index` (it is built and a child plays it).
    static bool plays(int index);
    // The first game played from `index` on (itself, or the next one played); -1 when none is.
    static int firstPlayedFrom(int index);

    // Replaces the running scene by game `index` (or the next one played) at once, emptying the
    // caches as continuous play does between games; false when no game came on screen.
    bool open(int index);
    // Starts the game on screen, lets its child play it to its ending and counts what is alive once
    // the ending takes taps (the restart item is ready).
    PlayedGame playToEnding();
    // From the ending, taps the screen and waits until the next game is on screen and the fade is
    // over; false when no game came.
    bool goOn();

    // The game on screen, or null.
    GameScene* game() const;

private:
    stage::TestDriver& driver_;
    Options options_;
    GameScene::Routes appRoutes_;
};

}  // namespace children
