/*
 * Deals a run in three steps: the order of characters, the picture values and the places. startRun
 * stores the theme first because scatter picks its zones by it; pictureOf can be asked once the
 * values are dealt.
 */
#include "Classes/games/puzzle/PuzzleBoard.h"

#include <numeric>
#include <vector>

void PuzzleBoard::startRun(int runTheme) {
    theme = runTheme == PuzzleScenery::kNuvik ? PuzzleScenery::kNuvik : PuzzleScenery::kFenny;

    std::array<int, kCharacterCount> characters{};
    std::iota(characters.begin(), characters.end(), 0);
    shuffleWith(random_, characters);
    for (int turn = 0; turn < kFindCount; ++turn) characterOrder[turn] = characters[turn % kCharacterCount];

    std::iota(itemValues.begin(), itemValues.end(), 0);
    // Only the first twenty values move; 20 to 29 stay in their own slots.
    shuffleWith(random_, itemValues, 0, kFindPictures);
    scatter();
}

// The ten values to find appear on no other item. Decoys share slots 10 to 29: slot 12, for one,
// shows on items 22, 42 and 62.
int PuzzleBoard::pictureOf(int item) const {
    if (item < 0 || item >= kItemCount) return itemValues[0];
    if (item < 10) return itemValues[item];
    if (item < 20) return itemValues[item + 10];
    if (item < 40) return itemValues[item - 10];
    if (item < 60) return itemValues[item - 30];
    return itemValues[item - 50];
}

void PuzzleBoard::scatter() {
    placements.fill({});
    // Items to find wait off the screen until scattered; the others at the origin.
    for (int i = 0; i < kFindCount; ++i) placements[i].at = {-50, -50};

    std::vector<int> items(PuzzleScenery::scatteredItemCount(theme));
    std::iota(items.begin(), items.end(), 0);
    shuffleWith(random_, items);
    size_t next = 0;
    for (const PuzzleScenery::Zone& zone : PuzzleScenery::zones(theme)) {
        std::vector<int> order(zone.positions.size());
        std::iota(order.begin(), order.end(), 0);
        shuffleWith(random_, order);
        for (int position : order) {
            // The zones together must not hold more positions than scatteredItemCount gives, or
            // next would run past the list.
            Placement& placement = placements[items[next++]];
            placement.at = zone.positions[position];
            placement.scale = zone.scale;
            placement.scattered = true;
        }
    }
}
