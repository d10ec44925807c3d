// The letter rules of the car game: which letter slot the next letter on the road belongs to, and
// what picking one up does. A run uses eleven letters (the first eleven of a shuffled alphabet) in
// eleven slots; collecting them is five in a row (FiveInARow): the first fifty letters come five per
// slot in order (slots 0 to 9), later ones only from slots not won yet, the eleventh among them
// (the car's from the lowest not won; the jump game, which shares these rules, goes on to the
// eleventh).
#pragma once

#include <array>
#include <cstddef>

#include "Classes/frame/FiveInARow.h"

class CarLetters : public FiveInARow {
public:
    static constexpr int kAlphabetSize = 26;
    static constexpr int kSlotCount = 11;

    explicit CarLetters(AfterTheFirstFifty after = AfterTheFirstFifty::LowestNotWon) : FiveInARow(kSlotCount, after) {}

    // Starts a run with `letterOrder`, a permutation of 0..25 (0 = "a"); its first eleven are used.
    void startRun(const std::array<int, kAlphabetSize>& letterOrder);

    // Letter number (0 = "a") of `slot`.
    int letterOf(int slot) const { return runLetters[std::size_t(slot < 0 ? 0 : (slot >= kSlotCount ? kSlotCount - 1 : slot))]; }

    // The letters of this run's slots.
    std::array<int, kSlotCount> runLetters{};
};
