/*
 * Advances a run tick by tick: the wait counts down, a solo starts, and it is then won by a tap or
 * lost when its time is up. Either end moves on to the next member of the shuffled order, which
 * begin must have filled first.
 */
#include "Classes/games/band/BandRules.h"

#include <numeric>


void BandRules::begin() {
    isWaiting = true;
    cardsWon = 0;
    orderIndex = 0;
    soloState.fill(0);
    soloTimer = 0;
    waitTimer = 10;
    std::iota(order.begin(), order.end(), 0);
    shuffleWith(random_, order);
    soloist = order[0];
}

BandRules::Tick BandRules::tick(float dt) {
    if (cardsWon >= kSolosPerRun) return Tick::RunWon;
    if (isWaiting) {
        waitTimer = int(float(waitTimer) - dt);
        if (waitTimer >= 1) return Tick::Nothing;
        soloState[soloist] = 1;
        soloTimer = kSoloSeconds;
        // Drawn already for the pause after this solo, which a lost solo uses as it stands.
        waitTimer = 7 + random_() % 5;
        isWaiting = false;
        return Tick::SoloStarted;
    }
    // Checked before the countdown: with dt 1, tick 15 reaches 0 and tick 16 loses the solo.
    if (soloTimer < 1) {
        endSolo(soloist);
        isWaiting = true;
        return Tick::SoloLost;
    }
    soloTimer = int(float(soloTimer) - dt);
    return Tick::Nothing;
}

int BandRules::soloistTapped(const std::array<bool, kMembers>& touched) const {
    for (int k = 0; k < kMembers; ++k) {
        if (!touched[k]) continue;
        return soloState[k] == 1 ? k : -1;
    }
    return -1;
}

void BandRules::winSolo(int member) {
    endSolo(member);
    soloTimer = 20;
    cardsWon += 1;
    waitTimer = 7 + random_() % 5;
    isWaiting = true;
}

void BandRules::endSolo(int member) {
    orderIndex += 1;
    soloist = order[orderIndex % kMembers];
    soloState[member] = 0;
}
