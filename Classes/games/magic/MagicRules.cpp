/*
 * Deals a run's shuffled orders and judges each hit on a drop; begin has to come before the other
 * calls, because a fresh object's orders are all zeros.
 */
#include "Classes/games/magic/MagicRules.h"

#include <cstddef>

void MagicRules::begin() {
    dropTimer = 0;
    wantedKind = -1;
    foundCount = 0;
    dropCount = 0;
    for (int i = 0; i < kKinds; ++i) wantedOrder[i] = i;
    for (int i = 0; i < kDropKinds; ++i) dropKinds[i] = i % kKinds;
    shuffleWith(random_, wantedOrder);
    for (std::size_t block = 0; block < kDropKinds; block += kKinds) shuffleWith(random_, dropKinds, block, kKinds);
}

bool MagicRules::stepDropClock(float dt) {
    dropTimer -= dt;
    if (dropTimer > 0) return false;
    dropTimer = float(random_() % 11) * 0.1f + 1.0f;
    return true;
}

int MagicRules::nextDropKind() { return dropKinds[dropCount++ % kDropKinds]; }

// A drop of kind 7 goes from tag 73 to 72 to 71, and its third hit leaves kBursting. Finding the
// wanted kind clears it, so a burst before the next wantNext counts as wrong.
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
    int look = random_() % kLooks;
    while (look == current) look = random_() % kLooks;
    return look;
}
