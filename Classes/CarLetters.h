// The letter rules of the car game: which letter slot the next letter on the road belongs to, and
// what picking one up does. A run uses eleven letters (the first eleven of a shuffled alphabet) in
// eleven slots; the first fifty letters come five per slot in order (slots 0 to 9), later ones only
// from slots not won yet. Five of one slot in a row win its card; ten cards win the run.
#pragma once

#include <array>

class CarLetters {
public:
    static constexpr int kAlphabetSize = 26;
    static constexpr int kSlotCount = 11;
    static constexpr int kLettersPerCard = 5;
    static constexpr int kCardsPerRun = 10;
    // Letters after which only slots not yet won come up.
    static constexpr int kOrderedLetters = kLettersPerCard * kCardsPerRun;

    enum class Pickup {
        // Another letter of the slot being collected.
        Counted,
        // A letter of another slot: the count starts again with this one as the first.
        Restarted,
        // The fifth in a row: its card is won.
        CardWon,
        // The tenth card: the run is won.
        RunWon,
    };

    // Starts a run with `letterOrder`, a permutation of 0..25 (0 = "a"); its first eleven are used.
    void startRun(const std::array<int, kAlphabetSize>& letterOrder);
    // The letter slot for the next letter put on the road (counts it as put).
    int getNextItem();
    // Picking up a letter of `slot`.
    Pickup collect(int slot);

    // Letter number (0 = "a") of `slot`.
    int letterOf(int slot) const { return runLetters[clampSlot(slot)]; }
    bool isDone(int slot) const { return letterDone[clampSlot(slot)]; }
    int cardsWon() const { return collectedTotal / kLettersPerCard; }

    // Run state, named as the rules speak of it.
    std::array<int, kSlotCount> runLetters{};
    std::array<bool, kSlotCount> letterDone{};
    int spawnCount = 0;
    int spawnSlot = -1;
    int collectSlot = 0;
    int collectLeft = kLettersPerCard;
    int collectedTotal = 0;

private:
    static int clampSlot(int slot) { return slot < 0 ? 0 : (slot >= kSlotCount ? kSlotCount - 1 : slot); }
    void advanceSpawnSlot();
};
