// The rabbit game's rules on their own: where a tap lands in the field, each rabbit's moves, and the
// waves: hits, cards, lost waves, growing waves and the order items come back in.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/games/rabbit/RabbitWaves.h"
#include "tests/app/scripted_random.h"

using app_testing::ScriptedRandom;
using Step = RabbitWaves::WaveStep;

namespace {

// The random source is declared before the waves because they take a reference to it: members are
// built in this order and destroyed in reverse. The constructor starts the game, so the opening
// shuffle has taken its draws before a test scripts more.
struct Game {
    ScriptedRandom random;
    RabbitWaves waves{std::ref(random)};
    Game() { waves.startGame(); }

    // Plays the current wave out: `hits` of its rabbits are hit, the others go down unhit.
    Step playWave(int hits) {
        // Read once before the loop: counting the last rabbit settles the wave and can already set
        // the size of the next one, which would shift the loop's end.
        int rabbits = waves.rabbitsPerWave;
        Step step = Step::Continue;
        for (int k = 0; k < rabbits; ++k) {
            // The hit comes before the count, because counting the last rabbit decides whether the
            // wave is won. With three rabbits, playWave(2) hits rabbits 0 and 1 and leaves rabbit
            // 2 to lose the wave.
            if (k < hits) waves.hit();
            step = waves.countRabbit();
            if (k < rabbits - 1) {
                EXPECT_EQ(step, Step::Continue) << "rabbit " << k << " of " << rabbits;
            }
        }
        return step;
    }
};

}  // namespace

TEST(RabbitWaves, TapsFindTheirHoleAndTheFieldsEdgesAreOutside) {
    struct Case {
        float x, y;
        int hole;
    };
    // Holes are numbered row by row from the top left, three to a row, with y growing upwards.
    // Whole coordinates 111 to 899 across and 71 to 469 up are inside. (500, 336) lies in the
    // middle column of the second row: 1 * 3 + 1 = 4, while one unit higher is still hole 1.
    const Case cases[] = {
        {111, 469, 0}, {373, 400, 0}, {375, 400, 1}, {899, 469, 2}, {500, 337, 1}, {500, 336, 4},
        {120, 71, 6},  {899, 71, 8},  {110, 300, -1}, {900, 300, -1}, {500, 470, -1}, {500, 70, -1},
        {50, 50, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(RabbitWaves::holeAt({c.x, c.y}), c.hole) << c.x << ", " << c.y;
}

TEST(RabbitWaves, ARabbitPeeksAtMostTwiceBeforeItComesOut) {
    struct Case {
        int state, draw;
        RabbitWaves::Move move;
    };
    // The same draw means different things in different states: a 1 lets a rabbit that is down
    // peek, but brings one that has peeked twice out.
    const Case cases[] = {
        {RabbitWaves::kWaiting, 4, RabbitWaves::Move::Peek},    {RabbitWaves::kWaiting, 5, RabbitWaves::Move::Rest},
        {RabbitWaves::kWaiting, 6, RabbitWaves::Move::ComeOut}, {RabbitWaves::kDown, 1, RabbitWaves::Move::Peek},
        {RabbitWaves::kPeekedOnce, 2, RabbitWaves::Move::Rest}, {RabbitWaves::kPeekedTwice, 1, RabbitWaves::Move::ComeOut},
    };
    for (const Case& c : cases) {
        Game g;
        // Scripted after the game has started, so the draw goes to nextMove and not to the shuffle
        // of the items.
        g.random.then({c.draw});
        EXPECT_EQ(g.waves.nextMove(c.state), c.move) << "state " << c.state << ", draw " << c.draw;
    }
    EXPECT_EQ(RabbitWaves::stateAfterPeek(RabbitWaves::kWaiting), RabbitWaves::kPeekedOnce);
    EXPECT_EQ(RabbitWaves::stateAfterPeek(RabbitWaves::kDown), RabbitWaves::kPeekedOnce);
    EXPECT_EQ(RabbitWaves::stateAfterPeek(RabbitWaves::kPeekedOnce), RabbitWaves::kPeekedTwice);
}

TEST(RabbitWaves, HittingEveryRabbitOfAWaveWinsItsCardAndWavesGrowAsCardsAreWon) {
    // Rabbits in the waves after k cards.
    const int expected[] = {3, 3, 4, 5, 5, 6, 7, 7, 8, 9};
    Game g;
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(g.waves.rabbitsPerWave, expected[k]) << "after " << k << " cards";
        // Kept from before the wave, since playing it out moves itemIndex on to the next item.
        int item = g.waves.itemIndex;
        Step step = g.playWave(g.waves.rabbitsPerWave);
        EXPECT_EQ(g.waves.itemHits[size_t(item)], RabbitWaves::kWon);
        EXPECT_EQ(g.waves.cardsWon(), k + 1);
        EXPECT_EQ(step, k == 9 ? Step::GameOver : Step::NextWave);
    }
    // With all ten cards won no item is left to play for, which the index shows as -1.
    EXPECT_EQ(g.waves.itemIndex, -1);
}

TEST(RabbitWaves, TheCardIsWonOnTheLastHitAndTheWaveSizeChangesOnlyAfterTheWave) {
    Game g;
    EXPECT_FALSE(g.waves.hit());
    EXPECT_FALSE(g.waves.hit());
    EXPECT_TRUE(g.waves.hit());
    EXPECT_FALSE(g.waves.hit()) << "a won card is not won again";
    EXPECT_EQ(g.waves.rabbitsPerWave, 3);
    EXPECT_EQ(g.waves.nextRabbitsPerWave, 3);
}

TEST(RabbitWaves, MissingOneRabbitLosesTheWaveAndTheItemComesBackAfterWaveTen) {
    Game g;
    ASSERT_EQ(g.playWave(2), Step::NextWave);
    EXPECT_EQ(g.waves.itemHits[0], 0) << "its hits go back to 0";
    EXPECT_EQ(g.waves.itemIndex, 1) << "the first ten waves keep their order";
    // Nine full waves win items 1 to 9, one card each; only item 0, lost in the first wave, is
    // still open.
    for (int wave = 1; wave < 10; ++wave) g.playWave(g.waves.rabbitsPerWave);
    EXPECT_EQ(g.waves.cardsWon(), 9);
    EXPECT_EQ(g.waves.itemIndex, 0) << "the search wraps back to the lost item";
    EXPECT_EQ(g.waves.rabbitsPerWave, 9) << "as many rabbits as the waves before it";
    EXPECT_EQ(g.playWave(9), Step::GameOver);
}

TEST(RabbitWaves, TheFirstTenWavesComeInOrderEvenIfAllAreLostAndThenOnlyUnwonReturn) {
    Game g;
    std::vector<int> order;
    for (int wave = 0; wave < 10; ++wave) {
        // Noted before the wave is played, as playWave leaves the index at the following item.
        order.push_back(g.waves.itemIndex);
        // Waves 3 and 6 are won; all the others lost.
        g.playWave(wave == 3 || wave == 6 ? g.waves.rabbitsPerWave : 0);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::vector<int> after;
    // Eight items are unwon and no hits are made, so none drops out: the ninth wave is the second
    // round's first and finds item 0 again.
    for (int wave = 0; wave < 9; ++wave) {
        after.push_back(g.waves.itemIndex);
        g.playWave(0);
    }
    // From wave eleven: after item 9 the search wraps to 0 and skips the won 3 and 6.
    EXPECT_EQ(after, (std::vector<int>{0, 1, 2, 4, 5, 7, 8, 9, 0}));
}

TEST(RabbitWaves, AWaveOfNineUsesEveryHoleAndEndsOnItsNinthRabbit) {
    Game g;
    g.waves.rabbitsPerWave = g.waves.nextRabbitsPerWave = 9;
    g.random.then({0, 0, 0, 0, 0, 0, 0, 0});
    g.waves.startWave();
    // Nine marks from nine rabbits are possible only if no two share a hole. A hole outside 0 to 8
    // would write past the vector.
    std::vector<bool> used(9, false);
    for (int k = 0; k < 9; ++k) used[size_t(g.waves.waveHole(k))] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), true), 9);
    EXPECT_EQ(g.playWave(4), Step::NextWave);
    EXPECT_EQ(g.waves.rabbitCount, 9);
}

TEST(RabbitWaves, ItemsAreShuffledAtTheStartOfAGame) {
    // The script is empty and the second argument gives each draw the value 0, so the shuffle has
    // one predictable outcome.
    ScriptedRandom random({}, 0);
    RabbitWaves waves(std::ref(random));
    waves.startGame();
    // Every draw 0: each step swaps the last remaining item to the front, a rotation of 1..10.
    EXPECT_EQ(waves.items, (std::array<int, 10>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
}
