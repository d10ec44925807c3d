// The rabbit game's rules without a scene: nine holes in a three-by-three field, waves of rabbits
// that carry the wave's item, each rabbit's moves (peek, rest, come fully out), hits, and which item
// the next wave brings. Hitting every rabbit of a wave wins its item's card; the waves grow as
// cards are won; ten cards end the game. Positions are in design units.
#pragma once

#include <array>

#include "Classes/frame/RandomSource.h"
#include "engine/base/geometry.h"

class RabbitWaves {
public:
    static constexpr int kHoleCount = 9;
    static constexpr int kItemCount = 10;
    static constexpr int kFirstRabbitsPerWave = 3;
    // itemHits of an item whose card is won.
    static constexpr int kWon = 9;
    // The tappable field: columns 264 wide from x = 110, rows 134 high downward from y = 470.
    static constexpr float kFieldLeft = 110, kFieldRight = 900, kFieldBottom = 70, kFieldTop = 470;
    static constexpr float kColumnWidth = 264, kRowHeight = 134;

    // A rabbit's state, which the game keeps as its node tag.
    enum RabbitState {
        kWaiting = -1,     // chosen for the wave, before its first move
        kOut = 0,          // fully out: the only state that can be hit
        kDown = 1,         // resting down, or done for the wave
        kPeekedOnce = 2,
        kPeekedTwice = 3,  // its next move is always to come fully out
    };
    enum class Move { Peek, Rest, ComeOut };

    // What the end of one rabbit's appearance does to the game.
    enum class WaveStep {
        // Other rabbits of the wave are still to finish.
        Continue,
        // The wave is over and the next begins (its item is items[itemIndex]).
        NextWave,
        // The wave is over and every card is won.
        GameOver,
    };


    // The game passes the engine's seeded source (engineRandom), a test draws of its own.
    explicit RabbitWaves(RandomSource random);

    // ---- the game
    // Starts a game: the items shuffled, three rabbits a wave, nothing hit.
    void startGame();
    // Shuffles the holes for a new wave; its rabbits come out of waveHole(0 .. rabbitsPerWave - 1).
    void startWave();
    int waveHole(int k) const { return holes[size_t(k % kHoleCount)]; }
    // The item number (1..10) the current wave's rabbits carry.
    int waveItem() const { return items[size_t(itemIndex < 0 ? 0 : itemIndex)]; }
    // A rabbit of the wave is hit; true when that wins the wave's card.
    bool hit();
    // One rabbit's appearance is over (hit and down, or its time out is up).
    WaveStep countRabbit();
    // The item index of the next wave, or -1 when every card is won.
    int getNextItem() const;
    int cardsWon() const;

    // ---- one rabbit
    // The move a rabbit in `state` makes next, drawn from the random source.
    Move nextMove(int state);
    // The state after a peek.
    static int stateAfterPeek(int state) { return state == kPeekedOnce ? kPeekedTwice : kPeekedOnce; }
    // The hole under `at`, or -1 outside the field (its edges are outside).
    static int holeAt(stage::Vec2 at);

    // ---- state (names as the rules speak of them)
    int rabbitCount = 0;
    int itemIndex = 0;
    std::array<int, kItemCount> items{};
    std::array<int, kItemCount> itemHits{};
    std::array<int, kHoleCount> holes{};
    int rabbitsPerWave = kFirstRabbitsPerWave;
    int nextRabbitsPerWave = kFirstRabbitsPerWave;
    int bonus = 0;

private:
    RandomSource random_;
};
