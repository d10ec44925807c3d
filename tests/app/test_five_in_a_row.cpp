// Collecting five in a row on its own: which slot each item on the route belongs to, and what
// picking items up wins.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/frame/FiveInARow.h"

namespace {

// Ten slots is the usual run; the wrapping test asks for eleven to show what lies beyond the
// ordered part.
FiveInARow startedRun(int slots = 10) {
    FiveInARow run(slots);
    run.startRun();
    return run;
}

// Puts out the fifty ordered items and marks every slot won except `open`.
void orderedItemsOutAndWonExcept(FiveInARow& run, std::vector<int> open) {
    // The ordered items must be used up first, because getNextItem() looks at which slots are won
    // only after them. The flags are then written directly, without going through collect().
    for (int c = 0; c < FiveInARow::kOrderedItems; ++c) run.getNextItem();
    for (int s = 0; s < run.slotCount(); ++s) run.slotDone[size_t(s)] = std::find(open.begin(), open.end(), s) == open.end();
}

}  // namespace

TEST(FiveInARow, FirstFiftyItemsComeFivePerSlotInOrder) {
    FiveInARow run = startedRun();
    // Items 0 to 4 belong to slot 0 and items 45 to 49 to slot 9. Nothing is collected here, so
    // the order does not wait for pickups.
    for (int c = 0; c < 50; ++c) EXPECT_EQ(run.getNextItem(), c / 5) << "item " << c;
}

TEST(FiveInARow, AfterFiftyOnlyUnwonSlotsComeFiveAtATimeWrappingPastTheLast) {
    struct Case {
        int slots;
        std::vector<int> open;
        std::vector<int> order;
    };
    const Case cases[] = {
        {10, {3, 7}, {3, 7, 3, 7}},
        {10, {9}, {9, 9}},
        {10, {0, 9}, {0, 9, 0}},
        // With an eleventh slot it joins the turn after slot 9.
        {11, {3, 10}, {3, 10, 3}},
    };
    for (const Case& c : cases) {
        FiveInARow run = startedRun(c.slots);
        orderedItemsOutAndWonExcept(run, c.open);
        std::vector<int> expected, got;
        // Each slot in the order stands for five items in a row, so {3, 7, 3, 7} becomes twenty
        // expected items. In each case the lowest open slot comes first, and {9} wraps round to
        // itself.
        for (int slot : c.order) expected.insert(expected.end(), 5, slot);
        for (size_t i = 0; i < expected.size(); ++i) got.push_back(run.getNextItem());
        EXPECT_EQ(got, expected) << c.slots << " slots, first open " << c.open.front();
    }
}

TEST(FiveInARow, WithEverySlotWonTheLastSlotKeepsComing) {
    FiveInARow run = startedRun();
    orderedItemsOutAndWonExcept(run, {6});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run.getNextItem(), 6);
    // With no slot open a search for the next one would find nothing, so getNextItem() stays on
    // slot 6 and still returns an item.
    run.slotDone.assign(10, true);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(run.getNextItem(), 6);
}

TEST(FiveInARow, AnotherSlotRestartsTheCountWithItselfAsTheFirst) {
    FiveInARow run = startedRun();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.collect(0), FiveInARow::Pickup::Counted);
    EXPECT_EQ(run.collect(4), FiveInARow::Pickup::Restarted);
    // The item that broke the row counts as the first of the new one: 5 - 1 = 4 left. Three more
    // leave one, and the next wins the card.
    EXPECT_EQ(run.itemsLeft(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.collect(4), FiveInARow::Pickup::Counted);
    EXPECT_EQ(run.collect(4), FiveInARow::Pickup::CardWon);
    // The three items picked up for slot 0 are lost with the restart.
    EXPECT_FALSE(run.isDone(0));
    EXPECT_TRUE(run.isDone(4));
    EXPECT_EQ(run.itemsLeft(), 5);
}

TEST(FiveInARow, TheTenthCardWinsTheRun) {
    FiveInARow run = startedRun();
    for (int slot = 0; slot < 10; ++slot) {
        for (int i = 0; i < 4; ++i) run.collect(slot);
        // Five pickups per slot make fifty in all, and the very last reports the run as won in
        // place of the card.
        EXPECT_EQ(run.collect(slot), slot == 9 ? FiveInARow::Pickup::RunWon : FiveInARow::Pickup::CardWon) << slot;
    }
    EXPECT_EQ(run.cardsWon(), 10);
}

TEST(FiveInARow, OutOfRangeSlotsAreClampedNotWritten) {
    FiveInARow run = startedRun();
    // Slot 99 is treated as slot 9, the last of ten, so five such pickups win that card and the
    // slot list does not grow.
    for (int i = 0; i < 5; ++i) run.collect(99);
    EXPECT_TRUE(run.isDone(9));
    EXPECT_EQ(run.slotCount(), 10);
}
