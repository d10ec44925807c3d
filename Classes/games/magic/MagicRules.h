// The magic game's rules without a scene: the wanted wands in a shuffled order, the wands the drops
// carry (five blocks, each holding every kind once, each block shuffled), the time to the next drop,
// three hits to burst a drop, and the magician's change of look. Random numbers come from the source
// it is given.
#pragma once

#include <array>

#include "Classes/frame/RandomSource.h"

class MagicRules {
public:
    static constexpr int kKinds = 10;
    static constexpr int kDropKinds = 50;
    static constexpr int kHitsPerDrop = 3;
    static constexpr int kLooks = 4;
    static constexpr int kBursting = -1;  // tag of a drop already bursting

    enum class Hit {
        Fainter,    // a hit short of bursting: the drop's tag is one less
        BurstWrong,  // burst, not the wand wanted (or none wanted)
        Found,      // burst with the wanted wand: its card is won
        RunWon,     // the tenth wand found
        Bursting,   // the drop was bursting already: nothing more
    };

    explicit MagicRules(RandomSource random) : random_(std::move(random)) {}

    // A new run: nothing wanted, no drop made, the orders shuffled.
    void begin();
    // Advances the drop clock by `dt`; true when a drop is to be made now (its kind: `nextDropKind`).
    bool stepDropClock(float dt);
    // Kind of the next drop (counts it as made).
    int nextDropKind();
    // Tag of a fresh drop of `kind`: kind x 10 + hits left.
    static int dropTag(int kind) { return kind * 10 + kHitsPerDrop; }
    // Hits left on a drop with `tag`: what its opacity shows (255 - (4 - hits) x 70 after a hit).
    static int hitsLeft(int tag) { return tag % 10; }
    // A ball lands on a drop with `tag`; `tag` becomes the drop's new tag.
    Hit hit(int& tag);
    // The magician asks for the next wand.
    void wantNext() { wantedKind = wantedOrder[foundCount]; }
    // A look for the magician other than `current` (0..3).
    int otherLook(int current);

    std::array<int, kKinds> wantedOrder{};
    std::array<int, kDropKinds> dropKinds{};
    float dropTimer = 0;
    int wantedKind = -1;
    int foundCount = 0;
    int dropCount = 0;

private:
    RandomSource random_;
};
