// One run of the puzzle game as data: which picture each of the 63 items shows (the ten to find are
// ten different pictures out of the first twenty; every other picture is a decoy shown two to four
// times), where the items lie in the run's scenery, and which character comes in each of the ten
// turns (eight in a random order, then the first two again). Random numbers come from the source it
// is given.
#pragma once

#include <array>

#include "Classes/games/puzzle/PuzzleScenery.h"
#include "Classes/frame/RandomSource.h"

class PuzzleBoard {
public:
    static constexpr int kItemCount = 63;
    // Items 0..9 are the ones to find, in the order they are asked for.
    static constexpr int kFindCount = 10;
    static constexpr int kPictureCount = 30;
    // Pictures the ten to find are drawn from (the rest are only ever decoys).
    static constexpr int kFindPictures = 20;
    static constexpr int kCharacterCount = 8;

    struct Placement {
        PuzzleScenery::Point at{0, 0};
        float scale = 1;
        // False for the items the scenery has no place for.
        bool scattered = false;
    };

    explicit PuzzleBoard(RandomSource random) : random_(std::move(random)) {}

    // Deals a run in `theme`'s scenery.
    void startRun(int theme);

    // Picture number ("item_%d.png", "card_%d.png") of `item`.
    int pictureOf(int item) const;

    // ---- state, named as the rules speak of it
    int theme = PuzzleScenery::kFenny;
    std::array<int, kPictureCount> itemValues{};
    std::array<int, kFindCount> characterOrder{};
    std::array<Placement, kItemCount> placements{};

private:
    void scatter();

    RandomSource random_;
};
