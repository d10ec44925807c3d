/*
 * Fills the run's eleven slots before the base class starts its run.
 */
#include "Classes/games/car/CarLetters.h"

void CarLetters::startRun(const std::array<int, kAlphabetSize>& letterOrder) {
    for (int i = 0; i < kSlotCount; ++i) runLetters[std::size_t(i)] = letterOrder[std::size_t(i)];
    FiveInARow::startRun();
}
