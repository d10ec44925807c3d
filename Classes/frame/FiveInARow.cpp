/*
 * Decides which card slot each spawned item belongs to and tracks the player's streak of same-slot
 * pickups. Spawning and collecting keep separate counters and meet in slotDone: collect marks a
 * won slot, and later spawns skip it. startRun must come before the first item of a run.
 */
#include "Classes/frame/FiveInARow.h"

#include <algorithm>

FiveInARow::FiveInARow(int slotCount, AfterTheFirstFifty after)
    : slotDone(size_t(std::max(slotCount, kCardsPerRun)), false), after_(after) {}

void FiveInARow::startRun() {
    std::fill(slotDone.begin(), slotDone.end(), false);
    spawnCount = 0;
    // With -1, the first advance begins its search at slot 0, unless the ordered phase has moved
    // spawnSlot on.
    spawnSlot = -1;
    collectSlot = 0;
    collectLeft = kItemsPerCard;
    collectedTotal = 0;
}

int FiveInARow::getNextItem() {
    int count = spawnCount++;
    if (count < kOrderedItems) {
        if (after_ == AfterTheFirstFifty::SlotAfterTheFiftieth) spawnSlot = count / kItemsPerCard;
        return count / kItemsPerCard;
    }
    if (count % kItemsPerCard == 0) advanceSpawnSlot();
    // Every slot won already (the run is over by then): keep handing out the last one.
    return spawnSlot < 0 ? 0 : spawnSlot;
}

void FiveInARow::advanceSpawnSlot() {
    for (int s = spawnSlot + 1; s < slotCount(); ++s) {
        if (!slotDone[s]) {
            spawnSlot = s;
            return;
        }
    }
    // Wraps round and includes the current slot, which may be the only one left; if all are won,
    // spawnSlot stays put.
    for (int s = 0; s <= spawnSlot && s < slotCount(); ++s) {
        if (!slotDone[s]) {
            spawnSlot = s;
            return;
        }
    }
}

FiveInARow::Pickup FiveInARow::collect(int slot) {
    slot = clampSlot(slot);
    if (slot != collectSlot) {
        collectSlot = slot;
        // The item that breaks the streak already counts as the first of the new one.
        collectLeft = kItemsPerCard - 1;
        return Pickup::Restarted;
    }
    if (--collectLeft > 0) return Pickup::Counted;
    collectedTotal += kItemsPerCard;
    collectLeft = kItemsPerCard;
    slotDone[slot] = true;
    return collectedTotal >= kOrderedItems ? Pickup::RunWon : Pickup::CardWon;
}
