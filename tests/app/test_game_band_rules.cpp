// The band game's rules on their own: when solos start and end, who solos next, and what a tap wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Classes/games/band/BandRules.h"
#include "engine/base/random.h"

namespace {

// Runs the rules without a scene, feeding them time by hand and reading the events their ticks
// return. Seeding comes before begin, so a seed fixes the shuffled order and the waits that
// follow. Tests tick until a wanted event, then win or lose the solo and look at who is next.
// Solos end either by winSolo or by ticking on until they are lost.
BandRules begun(uint64_t seed) {
    stage::randomSeed(seed);
    BandRules band{engineRandom()};
    band.begin();
    return band;
}

// Ticks once a second until `what` happens; the seconds it took (-1 if not within `limit`).
int secondsUntil(BandRules& band, BandRules::Tick what, int limit = 60) {
    // Each tick is exactly 1.0 s, so the tick count is the time in seconds; other events met on
    // the way are dropped.
    for (int s = 1; s <= limit; ++s)
        if (band.tick(1.0f) == what) return s;
    return -1;
}

}  // namespace

TEST(BandRules, TheFirstSoloStartsTenSecondsInAndIsLostFifteenSecondsLater) {
    BandRules band = begun(1);
    // Kept from before the solo, because band.soloist has moved on to the next member once the
    // solo is lost.
    int soloist = band.soloist;
    EXPECT_EQ(secondsUntil(band, BandRules::Tick::SoloStarted), 10);
    EXPECT_TRUE(band.isSoloing(soloist));
    EXPECT_EQ(secondsUntil(band, BandRules::Tick::SoloLost), 16) << "15 whole seconds, then the tick that ends it";
    EXPECT_FALSE(band.isSoloing(soloist));
    EXPECT_EQ(band.soloist, band.order[1]) << "the next member in the shuffled order solos next";
}

TEST(BandRules, LaterSolosComeSevenToElevenSecondsAfterTheLastOne) {
    std::set<int> waits;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        BandRules band = begun(seed);
        secondsUntil(band, BandRules::Tick::SoloStarted);
        band.winSolo(band.soloist);
        waits.insert(secondsUntil(band, BandRules::Tick::SoloStarted));
    }
    // The set is sorted, so its ends are the shortest and longest wait over 30 seeds; a timeout
    // would show up as -1 here.
    EXPECT_EQ(*waits.begin(), 7);
    EXPECT_EQ(*waits.rbegin(), 11);
}

TEST(BandRules, ATickLongerThanASecondTakesTwoSecondsOff) {
    BandRules band = begun(1);
    band.tick(1.01f);
    // The wait starts at 10, and this single tick brings it to 8, where one of exactly 1.0 s would
    // take off only one.
    EXPECT_EQ(band.waitTimer, 8);
}

TEST(BandRules, ATapWinsOnlyOnTheSoloistAndAPlayingMemberHitFirstEndsTheCheck) {
    BandRules band = begun(2);
    secondsUntil(band, BandRules::Tick::SoloStarted);
    int soloist = band.soloist;
    int other = (soloist + 1) % BandRules::kMembers;
    std::array<bool, BandRules::kMembers> onSoloist{}, onOther{}, onBoth{};
    onSoloist[soloist] = true;
    onOther[other] = true;
    onBoth[soloist] = onBoth[other] = true;
    EXPECT_EQ(band.soloistTapped(onSoloist), soloist);
    EXPECT_EQ(band.soloistTapped(onOther), -1);
    // Members are checked from the lowest number up: soloist 2 with other 3 gives 2, but if the
    // soloist is the last member, other wraps to 0, is met first and gives -1.
    EXPECT_EQ(band.soloistTapped(onBoth), std::min(soloist, other) == soloist ? soloist : -1);
}

TEST(BandRules, TenWonSolosWinTheRunAndTheSoloistsGoRoundTheShuffledOrder) {
    BandRules band = begun(5);
    std::vector<int> soloists;
    for (int won = 0; won < 10; ++won) {
        ASSERT_GT(secondsUntil(band, BandRules::Tick::SoloStarted), 0);
        soloists.push_back(band.soloist);
        band.winSolo(band.soloist);
    }
    // The tick after the tenth win reports the end of the run, in place of starting another wait.
    EXPECT_EQ(band.tick(1.0f), BandRules::Tick::RunWon);
    // The order holds six members, so solos 6 to 9 go to order[0] to order[3] again.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(soloists[k], band.order[k % 6]) << "solo " << k;
}
