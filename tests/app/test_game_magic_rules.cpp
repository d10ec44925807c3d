// The magic game's rules on their own: the wands the drops carry, three hits to burst, and what a
// burst wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Classes/games/magic/MagicRules.h"
#include "engine/base/random.h"

namespace {

// Seeding comes before begin, so whatever begin draws at random is the same for a given seed.
MagicRules begun(uint64_t seed) {
    stage::randomSeed(seed);
    MagicRules magic{engineRandom()};
    magic.begin();
    return magic;
}

}  // namespace

TEST(MagicRules, EveryTenDropsCarryEachWandOnceAndTheWantedOrderHoldsEveryKind) {
    MagicRules magic = begun(3);
    for (int block = 0; block < 6; ++block) {
        std::set<int> kinds;
        // A set drops repeats, so ten kinds from ten draws means none came twice. The blocks are
        // counted from the first drop of the run.
        for (int k = 0; k < 10; ++k) kinds.insert(magic.nextDropKind());
        EXPECT_EQ(kinds.size(), 10u) << "block " << block;
    }
    std::set<int> wanted(magic.wantedOrder.begin(), magic.wantedOrder.end());
    EXPECT_EQ(wanted.size(), 10u);
}

TEST(MagicRules, DropsComeOneToTwoSecondsApart) {
    MagicRules magic = begun(4);
    const float dt = 1.f / 60;
    std::vector<float> times;
    // One minute of frames. Even at the longest gap of two seconds that gives about thirty drops,
    // comfortably over the twenty asked for.
    for (int frame = 0; frame < 60 * 60; ++frame)
        if (magic.stepDropClock(dt)) times.push_back(frame * dt);
    ASSERT_GT(times.size(), 20u);
    EXPECT_NEAR(times[0], 0, dt) << "the first drop at once";
    for (size_t i = 1; i < times.size(); ++i) {
        // The clock is looked at once a frame, so a gap can be off by a frame or so from the time
        // drawn; the slack on both sides allows for that.
        EXPECT_GE(times[i] - times[i - 1], 1.0f - dt);
        EXPECT_LE(times[i] - times[i - 1], 2.0f + 2 * dt);
    }
}

TEST(MagicRules, ADropNeedsThreeHitsAndOnlyTheWantedWandWins) {
    struct Case {
        const char* what;
        int kind, wanted;
        MagicRules::Hit third;
    };
    // A wanted kind of -1 means nothing is wanted, and then even a burst of kind 4 wins nothing.
    for (const Case& c : {Case{"the wanted wand", 4, 4, MagicRules::Hit::Found}, Case{"another wand", 5, 4, MagicRules::Hit::BurstWrong},
                          Case{"nothing wanted yet", 4, -1, MagicRules::Hit::BurstWrong}}) {
        MagicRules magic = begun(1);
        magic.wantedKind = c.wanted;
        int tag = MagicRules::dropTag(c.kind);
        // The hit is counted in the tag itself, which hit changes in place, so the same variable
        // has to go through all four calls: two hits left, one left, bursting, still bursting.
        EXPECT_EQ(magic.hit(tag), MagicRules::Hit::Fainter) << c.what;
        EXPECT_EQ(MagicRules::hitsLeft(tag), 2) << c.what;
        EXPECT_EQ(magic.hit(tag), MagicRules::Hit::Fainter) << c.what;
        EXPECT_EQ(magic.hit(tag), c.third) << c.what;
        EXPECT_EQ(tag, MagicRules::kBursting) << c.what;
        EXPECT_EQ(magic.hit(tag), MagicRules::Hit::Bursting) << c.what << ": a bursting drop takes no more hits";
        EXPECT_EQ(magic.wantedKind, c.third == MagicRules::Hit::Found ? -1 : c.wanted) << c.what << ": only a find ends the wanting";
    }
}

TEST(MagicRules, TheTenthWantedWandWinsTheRunAndTheMagicianAlwaysChangesHisLook) {
    MagicRules magic = begun(6);
    for (int found = 0; found < 10; ++found) {
        magic.wantNext();
        EXPECT_EQ(magic.wantedKind, magic.wantedOrder[found]);
        // Builds a tag with a single hit left, so one hit bursts the drop. The units hold the hits
        // left and the tens the kind: kind 4 gives 41.
        int tag = MagicRules::kHitsPerDrop - 2 + magic.wantedKind * 10;
        EXPECT_EQ(magic.hit(tag), found < 9 ? MagicRules::Hit::Found : MagicRules::Hit::RunWon);
    }
    // The new look is drawn at random, so each look is tried twenty times to give a repeat the
    // chance to show.
    for (int look = 0; look < MagicRules::kLooks; ++look)
        for (int k = 0; k < 20; ++k) EXPECT_NE(magic.otherLook(look), look);
}
