// The car game's letter rules on their own: which slot each letter on the road belongs to, and what
// picking letters up wins.
#include <gtest/gtest.h>

#include <numeric>

#include "Classes/games/car/CarLetters.h"

namespace {

// Checks the letter rules by direct calls, with no scene or clock, so each result follows from the
// calls alone. Each run starts on a reversed alphabet: slot s holds letter 25 - s, so no slot
// number equals its letter and a mix-up of the two shows. Some tests draw road letters with
// getNextItem and set slotDone by hand to stand for won slots; others win slots through collect,
// five pickups in a row for each card.
std::array<int, CarLetters::kAlphabetSize> reversedAlphabet() {
    std::array<int, CarLetters::kAlphabetSize> order{};
    for (int i = 0; i < CarLetters::kAlphabetSize; ++i) order[i] = CarLetters::kAlphabetSize - 1 - i;
    return order;
}

CarLetters startedRun() {
    CarLetters letters;
    letters.startRun(reversedAlphabet());
    return letters;
}

}  // namespace

TEST(CarLetters, RunUsesTheFirstElevenLettersOfTheShuffledOrder) {
    CarLetters letters = startedRun();
    EXPECT_EQ(letters.letterOf(0), 25);
    EXPECT_EQ(letters.letterOf(10), 15);
    EXPECT_EQ(letters.collectLeft, 5);
    EXPECT_EQ(letters.spawnSlot, -1);
}

TEST(CarLetters, FirstFiftyLettersComeFivePerSlotInOrder) {
    CarLetters letters = startedRun();
    // Letters 0 to 4 give slot 0 and 45 to 49 give slot 9, so slot 10 is not reached in this
    // stretch.
    for (int c = 0; c < 50; ++c) EXPECT_EQ(letters.getNextItem(), c / 5) << "letter " << c;
    EXPECT_EQ(letters.spawnCount, 50);
}

TEST(CarLetters, AfterFiftyLettersOnlyUnwonSlotsComeFiveAtATime) {
    CarLetters letters = startedRun();
    for (int c = 0; c < 50; ++c) letters.getNextItem();
    // Slots 0..9 won except 3 and 7: 3, 7, the eleventh slot, then round again from the lowest.
    for (int s = 0; s < 10; ++s) letters.slotDone[size_t(s)] = s != 3 && s != 7;
    std::vector<int> expected;
    // Slot 10 was left unwon as well, so three slots take turns; 25 draws are enough to see the
    // round wrap from 10 back to 3.
    for (int slot : {3, 7, 10, 3, 7}) expected.insert(expected.end(), 5, slot);
    std::vector<int> got;
    for (size_t i = 0; i < expected.size(); ++i) got.push_back(letters.getNextItem());
    EXPECT_EQ(got, expected);
}

TEST(CarLetters, WithEverySlotWonTheSpawnSlotStays) {
    CarLetters letters = startedRun();
    for (int c = 0; c < 50; ++c) letters.getNextItem();
    // With only slot 10 won, the draw after slot 9 wraps to slot 0. The ten draws with every slot
    // won then span two groups of five, and both must stay on 0.
    letters.slotDone.assign(letters.slotDone.size(), false);
    letters.slotDone[10] = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(letters.getNextItem(), 0);
    letters.slotDone.assign(letters.slotDone.size(), true);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(letters.getNextItem(), 0);
}

TEST(CarLetters, FiveOfOneSlotInARowWinItsCard) {
    CarLetters letters = startedRun();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(letters.collect(0), CarLetters::Pickup::Counted);
    EXPECT_EQ(letters.collect(0), CarLetters::Pickup::CardWon);
    EXPECT_TRUE(letters.isDone(0));
    EXPECT_EQ(letters.collectedTotal, 5);
    EXPECT_EQ(letters.collectLeft, 5);
    EXPECT_EQ(letters.cardsWon(), 1);
}

TEST(CarLetters, AnotherLetterRestartsTheCountWithItselfAsTheFirst) {
    CarLetters letters = startedRun();
    for (int i = 0; i < 3; ++i) letters.collect(0);
    // The three pickups of slot 0 are lost; this one leaves 5 - 1 = 4, so three more count and the
    // fourth wins.
    EXPECT_EQ(letters.collect(1), CarLetters::Pickup::Restarted);
    EXPECT_EQ(letters.collectSlot, 1);
    EXPECT_EQ(letters.collectLeft, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(letters.collect(1), CarLetters::Pickup::Counted);
    EXPECT_EQ(letters.collect(1), CarLetters::Pickup::CardWon);
    EXPECT_FALSE(letters.isDone(0));
    EXPECT_TRUE(letters.isDone(1));
}

TEST(CarLetters, TheTenthCardWinsTheRun) {
    CarLetters letters = startedRun();
    // The first slot is already being collected; every other one starts with a restart.
    for (int slot = 0; slot < 10; ++slot) {
        // A restart counts as the first pickup, so the fifth call decides for every slot. Ten
        // cards end the run although slot 10 is still unwon.
        for (int i = 0; i < 4; ++i) letters.collect(slot);
        CarLetters::Pickup last = letters.collect(slot);
        EXPECT_EQ(last, slot == 9 ? CarLetters::Pickup::RunWon : CarLetters::Pickup::CardWon) << "slot " << slot;
    }
    EXPECT_EQ(letters.cardsWon(), 10);
}

TEST(CarLetters, OutOfRangeSlotsAreClampedNotRead) {
    CarLetters letters = startedRun();
    EXPECT_EQ(letters.letterOf(-3), letters.letterOf(0));
    EXPECT_EQ(letters.letterOf(99), letters.letterOf(10));
}
