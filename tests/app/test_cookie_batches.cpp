// The cooking game's rules on their own: cookie states and what a tap on each does, serving and
// winning batches, burnt batches, the walk through the kinds, the eaters' voices, and where on the
// turning pan a flying cookie lands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "Classes/games/cooking/CookieBatches.h"
#include "tests/app/scripted_random.h"

using app_testing::ScriptedRandom;
using Tap = CookieBatches::Tap;

namespace {

// The random source is declared above the rules that refer to it through std::ref, so it is built
// first and destroyed last. Swapping the two members would hand the rules a reference to an object
// not yet built. The constructor starts the game, so a test begins with the first batch ready to
// launch.
struct Game {
    ScriptedRandom random;
    CookieBatches batches{std::ref(random)};
    Game() { batches.startGame(); }

    // Leaves the whole batch live. A test then ends it cookie by cookie with serve() or burn().
    void launchBatch() {
        for (int n = 0; n < batches.batchSize; ++n) batches.launchCookie();
    }
    // Launches a batch and serves all of it; returns the last serve.
    CookieBatches::Serve serveBatch() {
        launchBatch();
        CookieBatches::Serve last;
        // The count is taken once, before serving, so a batch size that grows with a won card
        // cannot lengthen this loop.
        for (int n = batches.batchSize; n > 0; --n) last = batches.serve();
        // Moving on comes after the last serve, and its result is already saved, so the caller
        // still sees how the finished batch ended.
        batches.startNextBatchIfDone();
        return last;
    }
};

}  // namespace

TEST(CookieBatches, ATapDoesWhatTheCookiesStageAllows) {
    struct Case {
        int kind, stage;
        Tap tap;
    };
    // Each stage is paired with a different kind, so a tapOn() that mixed up the two parts of the
    // tag would give a wrong answer here.
    const Case cases[] = {
        {0, CookieBatches::kRaw, Tap::TooEarly},  {4, CookieBatches::kBaking, Tap::TooEarly},
        {2, CookieBatches::kDone, Tap::Serve},    {3, CookieBatches::kBurnt, Tap::Burnt},
    };
    for (const Case& c : cases) {
        int tag = CookieBatches::tagOf(c.kind, c.stage);
        EXPECT_EQ(CookieBatches::tapOn(tag), c.tap) << "tag " << tag;
        EXPECT_EQ(CookieBatches::kindOf(tag), c.kind);
        EXPECT_EQ(CookieBatches::stageOf(tag), c.stage);
    }
    // A cookie that has been dealt with carries this tag, and a further tap on it must not count
    // again.
    EXPECT_EQ(CookieBatches::tapOn(CookieBatches::kFinishedTag), Tap::Nothing);
}

TEST(CookieBatches, EachKindComesTwiceOncePerHalfOfTheList) {
    ScriptedRandom random({3, 1, 2, 0, 4, 0, 1, 1, 0, 2, 1, 0, 3, 1}, 0);
    CookieBatches batches(std::ref(random));
    batches.startGame();
    // Five entries that collapse to the set 0 to 4 can hold no duplicate, so each half has every
    // kind once. The order inside a half is left free.
    std::set<int> first(batches.cookieList.begin(), batches.cookieList.begin() + 5);
    std::set<int> second(batches.cookieList.begin() + 5, batches.cookieList.end());
    EXPECT_EQ(first, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(second, (std::set<int>{0, 1, 2, 3, 4}));
    std::set<int> slots(batches.slotOrder.begin(), batches.slotOrder.end());
    // Six distinct values mean no two places in the order share a slot.
    EXPECT_EQ(slots.size(), 6u);
}

TEST(CookieBatches, ServingAWholeBatchWinsItsCardAndBatchesGrowWithTheCards) {
    // Cookies a batch after k cards.
    const int expected[] = {3, 3, 3, 4, 4, 4, 5, 5, 5, 6};
    Game g;
    std::vector<int> eaters;
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(g.batches.batchSize, expected[k]) << "after " << k << " cards";
        // Kind and entry are read before serving, because serveBatch() moves on to the next batch
        // and would change both.
        int kind = g.batches.batchKind();
        int entry = g.batches.cookieIndex;
        CookieBatches::Serve last = g.serveBatch();
        EXPECT_TRUE(last.batchWon);
        EXPECT_EQ(last.kind, kind);
        // The tenth card, at k = 9, is the one that wins the game; the earlier serves must not
        // report it.
        EXPECT_EQ(last.gameWon, k == 9);
        EXPECT_EQ(g.batches.cookieList[size_t(entry)], CookieBatches::kWonEntry);
    }
    EXPECT_EQ(g.batches.cardsWon, 10);
    EXPECT_EQ(g.batches.cookiesLive, 0) << "no batch after the tenth card";
}

TEST(CookieBatches, TheEatersTakeTurnsAcrossBatches) {
    Game g;
    g.launchBatch();
    std::vector<int> eaters;
    for (int n = 0; n < 3; ++n) eaters.push_back(g.batches.serve().eater);
    g.batches.startNextBatchIfDone();
    g.launchBatch();
    // The first batch ends on eater 0, so the next cookie goes to eater 1. A turn that started
    // afresh with each batch would give 0 here.
    eaters.push_back(g.batches.serve().eater);
    EXPECT_EQ(eaters, (std::vector<int>{0, 1, 0, 1}));
}

TEST(CookieBatches, ABurntCookieLosesTheBatchKeepsItsSizeAndItsKindComesBackInTheWalk) {
    Game g;
    int lostEntry = g.batches.cookieIndex;
    g.launchBatch();
    g.batches.serve();
    g.batches.serve();
    // Three cookies were launched and two served, so this burn leaves none live. It also moves to
    // the next batch by itself: the index below has advanced with no call to
    // startNextBatchIfDone().
    EXPECT_TRUE(g.batches.burn()) << "the last live cookie burning ends the batch";
    EXPECT_EQ(g.batches.cardsWon, 0);
    EXPECT_EQ(g.batches.batchSize, 3);
    EXPECT_EQ(g.batches.cookieIndex, lostEntry + 1);
    // The two cookies served in the lost batch are not carried into the next one.
    EXPECT_EQ(g.batches.cookiesServed, 0);
    // Win the other nine: the walk comes round to the lost entry last.
    for (int k = 0; k < 9; ++k) {
        EXPECT_NE(g.batches.cookieIndex, lostEntry) << k;
        g.serveBatch();
    }
    // Nine wins leave the lost entry as the one still open, so the walk wraps past the end of the
    // list to reach it.
    EXPECT_EQ(g.batches.cookieIndex, lostEntry);
}

TEST(CookieBatches, ABatchEndsOnlyWhenNoCookieIsLive) {
    Game g;
    g.launchBatch();
    // Two cookies are still live after this burn, so the batch is lost but not yet over.
    EXPECT_FALSE(g.batches.burn());
    g.batches.serve();
    EXPECT_FALSE(g.batches.startNextBatchIfDone());
    g.batches.serve();
    EXPECT_TRUE(g.batches.startNextBatchIfDone()) << "burnt one, served two: over, and lost";
    EXPECT_EQ(g.batches.cardsWon, 0);
}

TEST(CookieBatches, TheWalkSkipsWonEntriesAndWraps) {
    Game g;
    // The list is overwritten with known kinds so the result does not depend on the shuffle.
    // Entries 0, 8 and 9 are then marked won, which puts a won run across the wrap.
    for (int i = 0; i < 10; ++i) g.batches.cookieList[size_t(i)] = i % 5;
    for (int i : {0, 8, 9}) g.batches.cookieList[size_t(i)] = CookieBatches::kWonEntry;
    struct Case {
        int from, to;
    };
    // From 7 the walk passes 8, 9 and, after wrapping, 0, and stops at 1. From 3 and from 1 the
    // very next entry is open, so it moves one step.
    for (Case c : {Case{3, 4}, Case{7, 1}, Case{9, 1}, Case{1, 2}}) {
        g.batches.cookieIndex = c.from;
        g.batches.getNextItem();
        EXPECT_EQ(g.batches.cookieIndex, c.to) << "from " << c.from;
    }
}

TEST(CookieBatches, VoicesSoundOncePerEaterOnlyInBatchesStartedByATap) {
    Game g;
    EXPECT_FALSE(g.batches.claimVoice(0)) << "the first batch has no voices";
    EXPECT_FALSE(g.batches.claimVoice(1));
    g.launchBatch();
    // The third burn ends the batch and brings in the next, so the claim below is made in a batch
    // that no serving tap started.
    for (int n = 0; n < 3; ++n) g.batches.burn();
    EXPECT_FALSE(g.batches.claimVoice(0)) << "a batch that followed a burnt one keeps them off";
    g.serveBatch();
    // This batch followed a served one, so voices are on. Each eater has its own claim: using up
    // eater 0's leaves eater 1's untouched.
    EXPECT_TRUE(g.batches.claimVoice(0));
    EXPECT_FALSE(g.batches.claimVoice(0));
    EXPECT_TRUE(g.batches.claimVoice(1));
}

TEST(CookieBatches, AFlyingCookieLandsWhereItsSlotIsOnTheTurnedPan) {
    const stage::Size pan{560, 520};
    const stage::Vec2 centre{704, 272};
    for (float rotation : {0.0f, 33.7f, 90.0f, 181.0f, 725.0f}) {
        float turn = CookieBatches::turnFor(rotation);
        // The turn is at least three full circles and less than four, whatever the pan's angle,
        // even for 725 degrees, which is past two circles already.
        EXPECT_GE(turn, 1080);
        EXPECT_LT(turn, 1440);
        for (int slot = 0; slot < CookieBatches::kSlotCount; ++slot) {
            // The slot point turned clockwise (as a node's rotation turns) about the pan's middle.
            stage::Vec2 p = CookieBatches::kSlotPoints[size_t(slot)] - stage::Vec2{pan.width / 2, pan.height / 2};
            // The angle is cut to whole degrees before use: 33.7 counts as 33, and 725 comes down
            // to 5. Keeping the fraction here would move the expected point away from the landing.
            float a = float(int(rotation) % 360) * 3.14159265f / 180;
            // With y pointing up this is a clockwise turn: at 90 degrees a point straight right of
            // the middle, (1, 0), goes to (0, -1), straight below it.
            stage::Vec2 expected = centre + stage::Vec2{p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a)};
            stage::Vec2 landed = CookieBatches::landingPoint(centre, CookieBatches::slotPolar(pan, slot), turn);
            EXPECT_NEAR(landed.x, expected.x, 0.05f) << "slot " << slot << " at " << rotation;
            EXPECT_NEAR(landed.y, expected.y, 0.05f) << "slot " << slot << " at " << rotation;
        }
    }
}
