// The puzzle game's run data on its own: the pictures of the items, where the two sceneries put
// them, and the characters' turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Classes/games/puzzle/PuzzleBoard.h"
#include "engine/base/random.h"

namespace {

// Seeds the engine's generator before the board takes it and deals, so the theme and the seed
// together decide the run and a failing case can be dealt again.
PuzzleBoard dealt(int theme, int seed) {
    stage::randomSeed(uint64_t(seed));
    PuzzleBoard board{engineRandom()};
    board.startRun(theme);
    return board;
}

}  // namespace

// Counts how often each picture appears over the whole board, then checks the items to find and
// the decoys against that count.
TEST(PuzzleBoard, EachPictureToFindIsShownOnceAndEveryDecoyTwoToFourTimes) {
    for (int seed : {1, 2, 3}) {
        PuzzleBoard board = dealt(PuzzleScenery::kFenny, seed);
        std::map<int, int> shown;
        // The count covers decoys as well as the items to find, so a count of 1 for a wanted
        // picture also proves that no decoy shows it.
        for (int item = 0; item < PuzzleBoard::kItemCount; ++item) ++shown[board.pictureOf(item)];
        std::set<int> toFind;
        for (int item = 0; item < PuzzleBoard::kFindCount; ++item) {
            int picture = board.pictureOf(item);
            EXPECT_LT(picture, PuzzleBoard::kFindPictures);
            EXPECT_EQ(shown[picture], 1) << "picture " << picture;
            toFind.insert(picture);
        }
        EXPECT_EQ(toFind.size(), 10u);
        // The map holds just the pictures that were dealt, so a decoy picture left out of the run
        // is not judged here.
        for (auto [picture, count] : shown) {
            if (toFind.count(picture)) continue;
            EXPECT_GE(count, 2) << "picture " << picture;
            EXPECT_LE(count, 4) << "picture " << picture;
        }
        // Pictures 20..29 are decoys in their own order.
        for (int v = 20; v < 30; ++v) EXPECT_EQ(board.itemValues[v], v);
    }
}

TEST(PuzzleBoard, EverySceneryPositionTakesOneItemAtItsZoneScale) {
    struct Case {
        int theme;
        int scattered;
    };
    for (Case c : {Case{PuzzleScenery::kFenny, 59}, Case{PuzzleScenery::kNuvik, 63}}) {
        EXPECT_EQ(PuzzleScenery::scatteredItemCount(c.theme), c.scattered);
        PuzzleBoard board = dealt(c.theme, 7);
        // The keys are exact floats with no tolerance, so a placement must carry the very
        // coordinates of the table to be found again.
        std::map<std::pair<float, float>, float> tablePositions;
        for (const PuzzleScenery::Zone& zone : PuzzleScenery::zones(c.theme))
            for (PuzzleScenery::Point p : zone.positions) tablePositions[{p.x, p.y}] = zone.scale;
        std::set<std::pair<float, float>> used;
        for (int item = 0; item < PuzzleBoard::kItemCount; ++item) {
            const PuzzleBoard::Placement& placement = board.placements[item];
            if (!placement.scattered) {
                // In the fenny scenery four decoys have no place and stay at the origin.
                EXPECT_EQ(c.theme, PuzzleScenery::kFenny);
                // Items 0 to 58 must have a place, which covers the ten to find; only the tail of
                // the item list may go without one.
                EXPECT_GE(item, 59);
                EXPECT_EQ(placement.at.x, 0);
                EXPECT_EQ(placement.at.y, 0);
                EXPECT_EQ(placement.scale, 1);
                continue;
            }
            auto key = std::make_pair(placement.at.x, placement.at.y);
            ASSERT_TRUE(tablePositions.count(key)) << "item " << item;
            EXPECT_EQ(placement.scale, tablePositions[key]);
            EXPECT_TRUE(used.insert(key).second) << "two items at " << key.first << "," << key.second;
        }
        // No place was used twice, so the size of the set is the number of items laid out: 59 or
        // 63.
        EXPECT_EQ(int(used.size()), c.scattered);
    }
}

TEST(PuzzleBoard, TurnsNineAndTenBringBackTheFirstTwoCharacters) {
    PuzzleBoard board = dealt(PuzzleScenery::kNuvik, 11);
    // A set drops repeats, so eight entries left from eight turns means that no character came
    // twice among them.
    std::set<int> firstEight(board.characterOrder.begin(), board.characterOrder.begin() + 8);
    EXPECT_EQ(firstEight.size(), 8u);
    EXPECT_EQ(board.characterOrder[8], board.characterOrder[0]);
    EXPECT_EQ(board.characterOrder[9], board.characterOrder[1]);
}

TEST(PuzzleBoard, DifferentSeedsDealDifferentRuns) {
    PuzzleBoard a = dealt(PuzzleScenery::kFenny, 1), b = dealt(PuzzleScenery::kFenny, 2);
    EXPECT_NE(a.itemValues, b.itemValues);
    // Folds x and y of the first item into one number, so that a change in either shows: (300,
    // 200) becomes 200300.
    EXPECT_NE(a.placements[0].at.x + 1000 * a.placements[0].at.y, b.placements[0].at.x + 1000 * b.placements[0].at.y);
}
