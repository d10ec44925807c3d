// Five in a row: the collecting rules of the games whose route brings numbered items (the airplane's
// numbers, the car's and the jump game's letters). Items belong to slots. The first fifty items
// come five per slot in order (slots 0 to 9); after that, five at a time from the slots not won
// yet, taken in turn from where the game starts that turn (AfterTheFirstFifty). Picking up five of
// one slot in a row wins its card; an item of another slot starts the count again with itself as
// the first. Ten cards win the run.
#pragma once

#include <vector>

class FiveInARow {
public:
    static constexpr int kItemsPerCard = 5;
    static constexpr int kCardsPerRun = 10;
    // Items after which only slots not yet won come up.
    static constexpr int kOrderedItems = kItemsPerCard * kCardsPerRun;

    enum class Pickup {
        // Another item of the slot being collected.
        Counted,
        // An item of another slot: the count starts again with this one as the first.
        Restarted,
        // The fifth in a row: its card is won.
        CardWon,
        // The tenth card: the run is won.
        RunWon,
    };

    // Where the turn of the slots not won starts after the first fifty items.
    enum class AfterTheFirstFifty {
        // From the lowest slot not won (the car, the airplane).
        LowestNotWon,
        // From the slot after the fiftieth item's (the jump game: its eleventh letter comes next).
        SlotAfterTheFiftieth,
    };

    // `slotCount` slots (at least the ten the ordered items fill).
    explicit FiveInARow(int slotCount, AfterTheFirstFifty after = AfterTheFirstFifty::LowestNotWon);

    // Forgets every pickup and every item put out.
    void startRun();
    // The slot of the next item put on the route (counts it as put).
    int getNextItem();
    // Picking up an item of `slot`.
    Pickup collect(int slot);

    int slotCount() const { return int(slotDone.size()); }
    bool isDone(int slot) const { return slotDone[clampSlot(slot)]; }
    int cardsWon() const { return collectedTotal / kItemsPerCard; }
    // Items of the slot being collected still needed for its card.
    int itemsLeft() const { return collectLeft; }

    // Run state, named as the rules speak of it.
    std::vector<bool> slotDone;
    int spawnCount = 0;
    int spawnSlot = -1;
    int collectSlot = 0;
    int collectLeft = kItemsPerCard;
    int collectedTotal = 0;

private:
    AfterTheFirstFifty after_;
    int clampSlot(int slot) const { return slot < 0 ? 0 : (slot >= slotCount() ? slotCount() - 1 : slot); }
    void advanceSpawnSlot();
};
