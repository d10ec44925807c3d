// The games' one shuffle and their rules' random numbers: every draw sequence gives its own order, a
// part shuffled leaves the rest alone, and each rules class draws from the source it is given, never
// from the engine's behind it (so a test's draws are what the rules see, and a seed repeats a run).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>
#include <set>

#include "Classes/frame/RandomSource.h"
#include "Classes/games/band/BandRules.h"
#include "Classes/games/cooking/CookieBatches.h"
#include "Classes/games/jump/JumpRules.h"
#include "Classes/games/magic/MagicRules.h"
#include "Classes/games/puzzle/PuzzleBoard.h"
#include "Classes/games/rabbit/RabbitWaves.h"
#include "engine/base/random.h"
#include "tests/app/scripted_random.h"

namespace {

TEST(RandomSource, EachDrawSequenceShufflesThreeValuesIntoADifferentOrder) {
    std::set<std::array<int, 3>> orders;
    for (int first = 0; first < 3; ++first) {
        for (int second = 0; second < 2; ++second) {
            app_testing::ScriptedRandom draws{first, second};
            std::array<int, 3> values{0, 1, 2};
            shuffleWith(std::ref(draws), values);
            EXPECT_TRUE(draws.usedUp()) << "two draws for three values";
            orders.insert(values);
        }
    }
    EXPECT_EQ(orders.size(), 6u) << "all six orders, one for each draw sequence";
}

TEST(RandomSource, AShuffledPartLeavesTheValuesAroundItAlone) {
    std::array<int, 8> values{};
    std::iota(values.begin(), values.end(), 0);
    app_testing::ScriptedRandom draws({}, 1);
    shuffleWith(std::ref(draws), values, 2, 4);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[6], 6);
    EXPECT_EQ(values[7], 7);
    std::multiset<int> middle(values.begin() + 2, values.begin() + 6);
    EXPECT_EQ(middle, (std::multiset<int>{2, 3, 4, 5}));
    EXPECT_NE((std::array<int, 4>{values[2], values[3], values[4], values[5]}), (std::array<int, 4>{2, 3, 4, 5}))
        << "the part was shuffled";
}

// A source that counts its draws and hands out 0, 1, 2, ...
struct CountingSource {
    int* count;
    int operator()() { return (*count)++; }
};

TEST(RandomSource, EveryRulesClassDrawsFromItsOwnSourceAndNotTheEngines) {
    struct Case {
        const char* rules;
        std::function<void(RandomSource)> play;
    };
    const std::array<int, CarLetters::kAlphabetSize> letters = [] {
        std::array<int, CarLetters::kAlphabetSize> order{};
        std::iota(order.begin(), order.end(), 0);
        return order;
    }();
    const Case cases[] = {
        {"band", [](RandomSource r) { BandRules b{r}; b.begin(); for (int s = 0; s < 12; ++s) b.tick(1); }},
        {"jump", [&](RandomSource r) { JumpRules j{r}; j.startRun(letters); j.makeClouds(0); }},
        {"magic", [](RandomSource r) { MagicRules m{r}; m.begin(); m.stepDropClock(5); m.otherLook(0); }},
        {"puzzle", [](RandomSource r) { PuzzleBoard p{r}; p.startRun(0); }},
        {"cooking", [](RandomSource r) { CookieBatches c{r}; c.startGame(); }},
        {"rabbit", [](RandomSource r) { RabbitWaves w{r}; w.startGame(); w.startWave(); }},
    };
    for (const Case& c : cases) {
        stage::randomSeed(77);
        const int engineNext = stage::randomInt();
        stage::randomSeed(77);
        int draws = 0;
        c.play(CountingSource{&draws});
        EXPECT_GT(draws, 0) << c.rules << " draws from the source it is given";
        EXPECT_EQ(stage::randomInt(), engineNext) << c.rules << " drew from the engine's source";
    }
}

}  // namespace
