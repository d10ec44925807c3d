// The fruit game's wave rules on their own: wave ends, completed and returning kinds, wave sizes.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/games/fruit/FruitWaves.h"

namespace {

using End = FruitWaves::FruitEnd;

FruitWaves startedRun() {
    std::array<int, FruitWaves::kDeckSize> deck{};
    for (int i = 0; i < FruitWaves::kDeckSize; ++i) deck[i] = 14 - i;
    FruitWaves waves;
    waves.startRun(deck);
    return waves;
}

// Plays the wave now thrown: catches `catches` of its wanted fruits, lets the rest fall.
End playWave(FruitWaves& waves, int catches) {
    int fruits = waves.fruitsPerWave();
    End end = End::WaveGoesOn;
    for (int f = 0; f < fruits; ++f) {
        if (f < catches) waves.catchFruit();
        end = waves.countFruit();
        if (f + 1 < fruits) {
            EXPECT_EQ(end, End::WaveGoesOn) << "fruit " << f;
        }
    }
    return end;
}

}  // namespace

TEST(FruitWaves, AWaveOfThreeAndOneEndsWithItsFourthFruit) {
    FruitWaves waves = startedRun();
    EXPECT_EQ(waves.currentKindNumber(), 14);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(waves.countFruit(), End::WaveGoesOn);
    EXPECT_EQ(waves.fruitCounter, 3);
    EXPECT_EQ(waves.countFruit(), End::NextWave);
    EXPECT_EQ(waves.fruitCounter, 9);
    EXPECT_EQ(waves.currentKind, 1);
    EXPECT_EQ(waves.currentKindNumber(), 13);
}

TEST(FruitWaves, AllWantedFruitsOfAWaveCompleteTheKind) {
    FruitWaves waves = startedRun();
    EXPECT_EQ(waves.catchFruit(), FruitWaves::Catch::Counted);
    EXPECT_EQ(waves.catchFruit(), FruitWaves::Catch::Counted);
    EXPECT_EQ(waves.catchFruit(), FruitWaves::Catch::KindComplete);
    EXPECT_EQ(waves.caught[0], FruitWaves::kComplete);
    EXPECT_EQ(waves.difficulty, 2);
    // The wave in play keeps its size; the next one gets the new one.
    EXPECT_EQ(waves.fruitsPerWave(), 4);
    EXPECT_EQ(waves.countFruit(), End::WaveGoesOn);
    EXPECT_EQ(waves.completedKinds(), 1);
}

TEST(FruitWaves, AKindMissedComesBackAfterTheFirstTenWaves) {
    FruitWaves waves = startedRun();
    // Kinds 2 and 6 are caught only in part; the others in full.
    for (int wave = 0; wave < 10; ++wave) {
        bool partly = wave == 2 || wave == 6;
        int catches = partly ? waves.targetsPerWave - 1 : waves.targetsPerWave;
        End end = playWave(waves, catches);
        EXPECT_EQ(end, End::NextWave) << "wave " << wave;
        if (partly) {
            EXPECT_EQ(waves.caught[wave], 0) << "wave " << wave;
        }
    }
    EXPECT_EQ(waves.fruitCounter, 90);
    EXPECT_EQ(waves.currentKind, 2);
    // Missed again: the search runs forward from it to the other one, then round to it.
    EXPECT_EQ(playWave(waves, 0), End::NextWave);
    EXPECT_EQ(waves.currentKind, 6);
    EXPECT_EQ(playWave(waves, 0), End::NextWave);
    EXPECT_EQ(waves.currentKind, 2);
    EXPECT_EQ(playWave(waves, waves.targetsPerWave), End::NextWave);
    // The one kind left is thrown again and again until it is caught.
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(waves.currentKind, 6);
        EXPECT_EQ(playWave(waves, 1), End::NextWave);
    }
    EXPECT_EQ(playWave(waves, waves.targetsPerWave), End::RunOver);
    EXPECT_TRUE(waves.isGameOver);
    EXPECT_EQ(waves.completedKinds(), 10);
}

TEST(FruitWaves, WavesGrowWithTheKindsCompleted) {
    // Fruits of the wanted kind and decoys in the wave after k completed kinds.
    const std::vector<std::pair<int, int>> sizes = {{3, 1}, {3, 1}, {3, 1}, {4, 2}, {4, 2},
                                                    {5, 2}, {5, 2}, {5, 2}, {6, 3}, {6, 3}};
    FruitWaves waves = startedRun();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(waves.targetsPerWave, sizes[k].first) << k << " kinds complete";
        EXPECT_EQ(waves.decoysPerWave, sizes[k].second) << k << " kinds complete";
        EXPECT_LE(waves.fruitsPerWave(), FruitWaves::kPlaceCount);
        End end = playWave(waves, waves.targetsPerWave);
        EXPECT_EQ(end, k < 9 ? End::NextWave : End::RunOver);
    }
}
