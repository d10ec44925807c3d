#include "Classes/games/magic/MagicRules.h"

#include <cstddef>
#include <utility>

#include "engine/base/random.h"

using stage::randomInt;

namespace {

template <std::size_t N>
void shuffleRange(std::array<int, N>& values, std::size_t first, std::size_t count) {
    for (std::size_t i = count - 1; i > 0; --i) std::swap(values[first + i], values[first + std::size_t(randomInt()) % (i + 1)]);
}

}  // namespace

void MagicRules::begin() {
    dropTimer = 0;
    wantedKind = -1;
    foundCount = 0;
    dropCount = 0;
    for (int i = 0; i < kKinds; ++i) wantedOrder[i] = i;
    for (int i = 0; i < kDropKinds; ++i) dropKinds[i] = i % kKinds;
    shuffleRange(wantedOrder, 0, kKinds);
    for (std::size_t block = 0; block < kDropKinds; block += kKinds) shuffleRange(dropKinds, block, kKinds);
}

bool MagicRules::stepDropClock(float dt) {
    dropTimer -= dt;
    if (dropTimer > 0) return false;
    dropTimer = float(randomInt() % 11) * 0.1f + 1.0f;
    return true;
}

int MagicRules::nextDropKind() { return dropKinds[dropCount++ % kDropKinds]; }

MagicRules::Hit MagicRules::hit(int& tag) {
    if (tag == kBursting) return Hit::Bursting;
    int hits = hitsLeft(tag);
    if (hits > 1) {
        tag -= 1;
        return Hit::Fainter;
    }
    int kind = tag / 10;
    tag = kBursting;
    if (kind != wantedKind) return Hit::BurstWrong;
    foundCount += 1;
    wantedKind = -1;
    return foundCount >= kKinds ? Hit::RunWon : Hit::Found;
}

int MagicRules::otherLook(int current) {
    int look = randomInt() % kLooks;
    while (look == current) look = randomInt() % kLooks;
    return look;
}
