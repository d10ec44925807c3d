// The fish game's fishing rules on their own: the waits, the power bar and the darting fish.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "Classes/games/fish/FishBite.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The kinds are dealt in descending order, so position and kind differ: the first catch must give
// 13, not 0.
FishBite startedRun(int draw = 0) {
    std::array<int, FishBite::kFishKinds> kinds{};
    std::iota(kinds.begin(), kinds.end(), 0);
    std::reverse(kinds.begin(), kinds.end());
    FishBite bite;
    bite.startRun(kinds, draw);
    return bite;
}

// Steps frames until something happens; the seconds it took.
float secondsUntil(FishBite& bite, FishBite::Tick wanted, float limit = 20) {
    // Ticks other than the wanted one are passed over, and the frame that brings it is counted in
    // the time. -1 means the limit ran out first.
    float t = 0;
    while (t < limit) {
        t += kFrame;
        if (bite.update(kFrame) == wanted) return t;
    }
    return -1;
}

}  // namespace

TEST(FishBite, TheWaitsForABiteComeFromTheirRanges) {
    struct Case {
        int draw;
        float first, next;
    };
    // The values fit tenths of a second: the draw modulo 10 added to 5 for the first bite, modulo
    // 11 added to 3 for later ones. Draw 22 gives 5 + 0.2 and 3 + 0.
    for (Case c : {Case{0, 5.0f, 3.0f}, Case{9, 5.9f, 3.9f}, Case{10, 5.0f, 4.0f}, Case{22, 5.2f, 3.0f}}) {
        EXPECT_FLOAT_EQ(FishBite::firstBiteDelay(c.draw), c.first) << c.draw;
        EXPECT_FLOAT_EQ(FishBite::nextBiteDelay(c.draw), c.next) << c.draw;
    }
    FishBite bite = startedRun(3);
    EXPECT_NEAR(secondsUntil(bite, FishBite::Tick::BiteStarted), 5.3f, 1.5f * kFrame);
    EXPECT_TRUE(bite.isBiting);
    EXPECT_FLOAT_EQ(bite.barPercent(), 60);
}

TEST(FishBite, WithoutTapsTheFishEscapesAfterAboutThreeSeconds) {
    FishBite bite = startedRun();
    secondsUntil(bite, FishBite::Tick::BiteStarted);
    // The bar starts at 6 of 10 and drains 2.1 a second, so it is empty after about 2.86 s.
    EXPECT_NEAR(secondsUntil(bite, FishBite::Tick::Escaped), 6 / 2.1f, 2 * kFrame);
    EXPECT_TRUE(bite.isOver);
    EXPECT_EQ(bite.caught, 0);
    // A decided cast takes no taps and no time until the next one.
    EXPECT_EQ(bite.tap(), FishBite::Pull::Ignored);
    // Ten seconds would outlast any wait for a bite, so Nothing shows that the clock stands still.
    EXPECT_EQ(bite.update(10), FishBite::Tick::Nothing);
    bite.startCast(5);
    EXPECT_FALSE(bite.isOver);
    EXPECT_FLOAT_EQ(bite.biteTimer, 3.5f);
}

TEST(FishBite, TheBiteSoundIsDueEveryTwoPointTwoSeconds) {
    FishBite bite = startedRun();
    secondsUntil(bite, FishBite::Tick::BiteStarted);
    // Without taps only one splash fits in, since the fish is gone at about 2.86 s.
    EXPECT_NEAR(secondsUntil(bite, FishBite::Tick::Splash), 2.2f, 2 * kFrame);
}

TEST(FishBite, ThreeQuickTapsLandTheFishTwoNeverDo) {
    FishBite bite = startedRun();
    EXPECT_EQ(bite.tap(), FishBite::Pull::Missed);
    secondsUntil(bite, FishBite::Tick::BiteStarted);
    EXPECT_EQ(bite.tap(), FishBite::Pull::Pulled);
    for (int f = 0; f < 6; ++f) bite.update(kFrame);
    // Six frames are 0.1 s, so 6 + 2 for the tap - 0.21 drained is close to 7.8.
    EXPECT_NEAR(bite.power, 7.8f, 0.02f);
    EXPECT_EQ(bite.tap(), FishBite::Pull::Pulled);
    for (int f = 0; f < 6; ++f) bite.update(kFrame);
    EXPECT_NEAR(bite.power, 9.6f, 0.02f);
    EXPECT_EQ(bite.tap(), FishBite::Pull::Caught);
    EXPECT_FLOAT_EQ(bite.barPercent(), 100);
    EXPECT_EQ(bite.caught, 1);
    EXPECT_EQ(bite.lastCaughtKind(), 13);

    FishBite two = startedRun();
    secondsUntil(two, FishBite::Tick::BiteStarted);
    two.tap();
    two.update(kFrame);
    // One frame of drain keeps the second tap just short: 6 + 2 - 0.035 + 2 = 9.965, under 10.
    EXPECT_EQ(two.tap(), FishBite::Pull::Pulled);
}

TEST(FishBite, TenCatchesWinTheRunInTheKindsOrder) {
    FishBite bite = startedRun();
    for (int catchNumber = 0; catchNumber < FishBite::kCatchesPerRun; ++catchNumber) {
        ASSERT_GT(secondsUntil(bite, FishBite::Tick::BiteStarted), 0);
        FishBite::Pull pull = FishBite::Pull::Pulled;
        while (pull == FishBite::Pull::Pulled) pull = bite.tap();
        ASSERT_EQ(pull, FishBite::Pull::Caught);
        EXPECT_EQ(bite.lastCaughtKind(), 13 - catchNumber);
        bite.startCast(0);
    }
    EXPECT_TRUE(bite.isRunWon());
    // No further bite comes.
    EXPECT_EQ(secondsUntil(bite, FishBite::Tick::BiteStarted), -1);
}

TEST(FishBite, TheFishDartsWithinTheScreenAndTheWater) {
    struct Case {
        float x, y;
        int drawX, drawY;
        float dx, dy;
    };
    // Away from the edges dx fits (drawX % 21 - 10) * 15 and dy fits drawY % 5 - 2. At 980 and 40,
    // or 61 and 19, the draw is overruled and the fish turns back; 974, 50, 60 and 20 still follow
    // it.
    for (Case c : {Case{500, 40, 0, 0, -150, -2}, Case{500, 40, 20, 4, 150, 2}, Case{980, 61, 7, 3, -200, -2},
                   Case{40, 19, 7, 3, 200, 2}, Case{974, 60, 10, 2, 0, 0}, Case{50, 20, 31, 6, 0, -1}}) {
        FishBite::Dart dart = FishBite::dartFrom(c.x, c.y, c.drawX, c.drawY);
        EXPECT_EQ(dart.dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dart.dy, c.dy) << c.x << "," << c.y;
    }
    EXPECT_EQ(FishBite::castX(0), 150);
    EXPECT_EQ(FishBite::castX(724), 874);
    // The draw wraps after 725 places, which keeps casts within 150 to 874.
    EXPECT_EQ(FishBite::castX(725), 150);
}
