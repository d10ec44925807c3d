/*
 * Keeps the tally of a game in which rabbitCount advances by nine for each wave, whatever the
 * wave's real size. hit scores the current item, while countRabbit closes the wave and picks the
 * next item, so a rabbit's hit has to be recorded before the rabbit is counted.
 */
#include "Classes/games/rabbit/RabbitWaves.h"

#include <utility>

namespace {
// The first ten waves bring each item once, in the shuffled order.
constexpr int kOrderedRabbitCount = RabbitWaves::kHoleCount * RabbitWaves::kItemCount;
}  // namespace

RabbitWaves::RabbitWaves(RandomSource random) : random_(std::move(random)) {
    for (int i = 0; i < kItemCount; ++i) items[size_t(i)] = i + 1;
    for (int h = 0; h < kHoleCount; ++h) holes[size_t(h)] = h;
}

void RabbitWaves::startGame() {
    rabbitCount = 0;
    itemIndex = 0;
    rabbitsPerWave = nextRabbitsPerWave = kFirstRabbitsPerWave;
    bonus = 0;
    itemHits.fill(0);
    shuffleWith(random_, items);
}

void RabbitWaves::startWave() { shuffleWith(random_, holes); }

bool RabbitWaves::hit() {
    if (itemIndex < 0) return false;
    int& hits = itemHits[size_t(itemIndex)];
    // A card already won is never won twice.
    if (hits >= kWon) return false;
    if (++hits != rabbitsPerWave) return false;
    bonus += 2;
    // Two cards give 4 / 3 + 3 = 4 rabbits and nine give 18 / 3 + 3 = 9, the number of holes. The
    // new size waits here because countRabbit still measures the running wave by rabbitsPerWave.
    nextRabbitsPerWave = bonus / 3 + kFirstRabbitsPerWave;
    hits = kWon;
    return true;
}

RabbitWaves::WaveStep RabbitWaves::countRabbit() {
    rabbitCount += 1;
    int m = rabbitCount % kHoleCount;
    // A wave of nine ends on a multiple of nine by itself (m = 0); a smaller one skips to the next.
    if (m == rabbitsPerWave || m == 0) {
        // In a wave of three, the third count gives m = 3 and jumps from 3 to 9.
        rabbitCount += m == 0 ? 0 : kHoleCount - m;
        rabbitsPerWave = nextRabbitsPerWave;
    }
    if (rabbitCount % kHoleCount != 0) return WaveStep::Continue;
    // A missed item goes back to 0, the only value getNextItem searches for; its retry starts from
    // no hits.
    if (itemHits[size_t(itemIndex)] < kWon) itemHits[size_t(itemIndex)] = 0;
    itemIndex = getNextItem();
    return itemIndex < 0 ? WaveStep::GameOver : WaveStep::NextWave;
}

int RabbitWaves::getNextItem() const {
    if (rabbitCount < kOrderedRabbitCount) return rabbitCount / kHoleCount;
    for (int i = itemIndex + 1; i < kItemCount; ++i) {
        if (itemHits[size_t(i)] == 0) return i;
    }
    // Wraps round and includes the current item, so the last card left is offered again until it
    // is won.
    for (int i = 0; i <= itemIndex && i < kItemCount; ++i) {
        if (itemHits[size_t(i)] == 0) return i;
    }
    return -1;
}

int RabbitWaves::cardsWon() const {
    int won = 0;
    for (int hits : itemHits) won += hits == kWon ? 1 : 0;
    return won;
}

RabbitWaves::Move RabbitWaves::nextMove(int state) {
    if (state >= kPeekedTwice) return Move::ComeOut;
    switch (random_() % 3) {
        case 1: return Move::Peek;
        case 2: return Move::Rest;
        default: return Move::ComeOut;
    }
}

int RabbitWaves::holeAt(stage::Vec2 at) {
    if (at.x <= kFieldLeft || at.x >= kFieldRight || at.y <= kFieldBottom || at.y >= kFieldTop) return -1;
    // The open edges keep both quotients below 3. The point (500, 300) gives row 170 / 134 = 1,
    // column 390 / 264 = 1, hole 4.
    int row = int((kFieldTop - at.y) / kRowHeight);
    int column = int((at.x - kFieldLeft) / kColumnWidth);
    return 3 * row + column;
}
