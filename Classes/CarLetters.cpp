/*
 * Two counts run side by side: spawnCount for letters handed out and collectLeft for letters still
 * needed. They meet only in letterDone, which collect sets and advanceSpawnSlot reads.
 */
#include "Classes/CarLetters.h"

void CarLetters::startRun(const std::array<int, kAlphabetSize>& letterOrder) {
    for (int i = 0; i < kSlotCount; ++i) runLetters[i] = letterOrder[i];
    letterDone.fill(false);
    spawnCount = 0;
    spawnSlot = -1;
    collectSlot = 0;
    collectLeft = kLettersPerCard;
    collectedTotal = 0;
}

int CarLetters::getNextItem() {
    int count = spawnCount++;
    // Counts 0 to 4 give slot 0 and 45 to 49 give slot 9; from 50 on the slot can change only at
    // multiples of five.
    if (count < kOrderedLetters) return count / kLettersPerCard;
    if (count % kLettersPerCard == 0) advanceSpawnSlot();
    // Every slot won already (the run is over by then): keep handing out the last one.
    return spawnSlot < 0 ? 0 : spawnSlot;
}

void CarLetters::advanceSpawnSlot() {
    for (int s = spawnSlot + 1; s < kSlotCount; ++s) {
        if (!letterDone[s]) {
            spawnSlot = s;
            return;
        }
    }
    // Wraps round and ends with the current slot itself; if all are done, spawnSlot stays
    // unchanged.
    for (int s = 0; s <= spawnSlot && s < kSlotCount; ++s) {
        if (!letterDone[s]) {
            spawnSlot = s;
            return;
        }
    }
}

CarLetters::Pickup CarLetters::collect(int slot) {
    slot = clampSlot(slot);
    if (slot != collectSlot) {
        collectSlot = slot;
        collectLeft = kLettersPerCard - 1;
        return Pickup::Restarted;
    }
    if (--collectLeft > 0) return Pickup::Counted;
    collectedTotal += kLettersPerCard;
    collectLeft = kLettersPerCard;
    letterDone[slot] = true;
    return collectedTotal >= kOrderedLetters ? Pickup::RunWon : Pickup::CardWon;
}
