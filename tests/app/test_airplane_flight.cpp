// The airplane game's rules on their own: the route ahead, the numbers collected, and what storm
// clouds and boosters do to the plane in each of its states.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/games/airplane/AirplaneFlight.h"
#include "tests/app/scripted_random.h"

using app_testing::ScriptedRandom;
using stage::Rect;
using stage::Vec2;
using Effect = AirplaneFlight::StormEffect;
using Kind = AirplaneFlight::ItemKind;

namespace {

// Slot 0 gets 10 and slot 1 gets 9, so reading a slot's index in place of its number shows up in
// slot 0.
std::array<int, AirplaneFlight::kSlotCount> reversedNumbers() {
    std::array<int, AirplaneFlight::kSlotCount> numbers{};
    for (int s = 0; s < AirplaneFlight::kSlotCount; ++s) numbers[size_t(s)] = 10 - s;
    return numbers;
}

// The flight holds a reference to `random`, so draws added later with then() reach it. `random`
// must stay declared first, because members are built in order, and a copied Flight would still
// draw from the original's source.
struct Flight {
    ScriptedRandom random;
    AirplaneFlight flight{std::ref(random)};
    Flight() { flight.startRun(reversedNumbers()); }
};

}  // namespace

TEST(AirplaneFlight, ARunStartsWithTheEntryFlightAndTheRouteAt2000) {
    Flight f;
    EXPECT_TRUE(f.flight.isIntro);
    EXPECT_FALSE(f.flight.canTakeHold());
    EXPECT_EQ(f.flight.numberOf(0), 10);
    EXPECT_EQ(f.flight.nextItemX, 2000);
    f.flight.endIntro();
    EXPECT_TRUE(f.flight.canTakeHold());
}

TEST(AirplaneFlight, TheRouteMixesBoostersStormCloudsAndNumbersWithTheirGaps) {
    struct Case {
        int heightDraw, kindDraw, gapDraw;
        Kind kind;
        float y, gap;
    };
    // Each item takes three draws: height, kind, gap. In these rows an even height draw gives y
    // 200 and an odd one 400. Kind draws 0 and 5 are boosters, 6, 20 and 57 storm clouds, 21 and
    // 49 numbers, which pins both sides of the changes at 6 and 21. The gap grows by 20 per draw
    // from 150, or from 300 after a storm cloud: draw 4 there gives 300 + 4 * 20 = 380.
    const Case cases[] = {
        {1, 0, 0, Kind::Booster, 400, 150},     {0, 5, 9, Kind::Booster, 200, 330},
        {3, 6, 0, Kind::StormCloud, 400, 300},  {2, 20, 4, Kind::StormCloud, 200, 380},
        {0, 21, 0, Kind::Number, 200, 150},     {5, 49, 9, Kind::Number, 400, 330},
        {7, 57, 1, Kind::StormCloud, 400, 320},
    };
    Flight f;
    // x follows the route: the first item stands at 2000, the second at 2000 + 150 = 2150, the
    // third at 2150 + 330 = 2480.
    float x = f.flight.nextItemX;
    int numbers = 0;
    for (const Case& c : cases) {
        f.random.then({c.heightDraw, c.kindDraw, c.gapDraw});
        AirplaneFlight::RouteItem item = f.flight.nextItem();
        EXPECT_EQ(item.kind, c.kind) << "kind draw " << c.kindDraw;
        EXPECT_EQ(item.at, Vec2(x, c.y)) << "kind draw " << c.kindDraw;
        EXPECT_FLOAT_EQ(f.flight.nextItemX - x, c.gap) << "kind draw " << c.kindDraw;
        x = f.flight.nextItemX;
        if (item.kind == Kind::Number) ++numbers;
    }
    // Draws left over would mean an item took fewer than three, which would also shift the draws
    // of the rows after it.
    EXPECT_TRUE(f.random.usedUp());
    EXPECT_EQ(f.flight.numbers.spawnCount, numbers) << "only numbers count towards the ordered fifty";
}

TEST(AirplaneFlight, StormCloudsByThePlanesState) {
    struct Case {
        const char* state;
        std::function<void(AirplaneFlight&)> setUp;
        Effect effect;
    };
    // Each setUp brings a fresh flight into its state, and the effect expected is that of the next
    // storm cloud. For "stunned" the first cloud stuns and the second zaps. The shield that
    // follows a stun or a boost lasts until endReady, after which a cloud stuns again.
    const Case cases[] = {
        {"flying", [](AirplaneFlight&) {}, Effect::Stunned},
        {"stunned", [](AirplaneFlight& a) { a.meetStormCloud(); }, Effect::Zapped},
        {"boosted", [](AirplaneFlight& a) { a.takeBooster(); }, Effect::Zapped},
        {"shield after a stun", [](AirplaneFlight& a) { a.meetStormCloud(); a.endStuck(); }, Effect::None},
        {"shield after a boost", [](AirplaneFlight& a) { a.takeBooster(); a.endFever(); }, Effect::None},
        {"shield over", [](AirplaneFlight& a) { a.meetStormCloud(); a.endStuck(); a.endReady(); }, Effect::Stunned},
    };
    for (const Case& c : cases) {
        Flight f;
        f.flight.endIntro();
        c.setUp(f.flight);
        EXPECT_EQ(f.flight.meetStormCloud(), c.effect) << c.state;
    }
}

TEST(AirplaneFlight, AStunClosesTheHoldAndItsEndOpensItBehindTheShield) {
    Flight f;
    f.flight.endIntro();
    ASSERT_EQ(f.flight.meetStormCloud(), Effect::Stunned);
    EXPECT_FALSE(f.flight.canTakeHold());
    EXPECT_FLOAT_EQ(f.flight.speed(), AirplaneFlight::kSpeed) << "the world flies on while stunned";
    f.flight.endStuck();
    EXPECT_TRUE(f.flight.canTakeHold());
    EXPECT_TRUE(f.flight.isShielded);
}

TEST(AirplaneFlight, ABoosterIsFastUntilItsEndAndIgnoredWhileBoosted) {
    Flight f;
    // The return value tells whether the booster was taken. The entry flight has not ended here,
    // and the first booster still counts.
    EXPECT_TRUE(f.flight.takeBooster());
    EXPECT_FLOAT_EQ(f.flight.speed(), AirplaneFlight::kFeverSpeed);
    EXPECT_FALSE(f.flight.takeBooster());
    f.flight.endFever();
    EXPECT_FLOAT_EQ(f.flight.speed(), AirplaneFlight::kSpeed);
    EXPECT_TRUE(f.flight.isShielded);
}

TEST(AirplaneFlight, TheTenthCardEndsTheRunAndTheBoost) {
    Flight f;
    f.flight.takeBooster();
    // Five of a slot's number win its card, so 10 slots times 5 makes the fifty collected. The
    // boost is started first to show that the last card ends it.
    for (int slot = 0; slot < 10; ++slot) {
        for (int i = 0; i < 5; ++i) f.flight.collect(slot);
    }
    EXPECT_TRUE(f.flight.isGameOver);
    EXPECT_FALSE(f.flight.isFever);
    EXPECT_FALSE(f.flight.canTakeHold());
    EXPECT_EQ(f.flight.cardsWon(), 10);
}

TEST(AirplaneFlight, TheRainbowMovesAt1024AndEvery2048After) {
    Flight f;
    std::vector<float> moves;
    // Thirty seconds at 60 frames a second. advance returns true on the frame in which the rainbow
    // moves, and the distance is read after that frame, so it can lie a little past the mark;
    // hence the tolerance of 5.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        if (f.flight.advance(1.0f / 60)) moves.push_back(f.flight.distance);
    }
    ASSERT_GE(moves.size(), 3u);
    EXPECT_NEAR(moves[0], 1024, 5);
    EXPECT_NEAR(moves[1], 3072, 5);
    EXPECT_NEAR(moves[2], 5120, 5);
}

TEST(AirplaneFlight, TheTwoSkyHalvesAlwaysCoverTheScreen) {
    Flight f;
    for (float distance = 0; distance < 6000; distance += 7.5f) {
        // The distance is set directly, so the halves must follow from it alone, without advance
        // having run.
        f.flight.distance = distance;
        AirplaneFlight::SkyHalves halves = f.flight.skyHalves();
        // Each half is 1024 wide; together they leave no gap anywhere across the 1024 of the screen.
        for (float x = 0; x <= 1024; x += 16) {
            bool covered = (x >= halves.left && x <= halves.left + 1024) || (x >= halves.right && x <= halves.right + 1024);
            ASSERT_TRUE(covered) << "gap at x " << x << " after " << distance;
        }
        // The halves lie 1023 apart though each is 1024 wide, so they overlap by one unit and no
        // seam opens between them. With one at -500 the other is at 523, and the first reaches to
        // 524.
        ASSERT_NEAR(std::abs(halves.left - halves.right), 1023, 0.01f) << distance;
    }
}

TEST(AirplaneFlight, ThePlaneFollowsTheFingersMovementWithinTheMargins) {
    struct Case {
        Vec2 origin, touchStart, touchNow, expected;
    };
    // The finger's movement is added to the plane's origin, then held to 50..974 across and
    // 50..564 up. In the third row 900 + 200 = 1100 becomes 974 and 500 + 200 = 700 becomes 564.
    // Where the finger first lands does not matter, only how far it goes.
    const Case cases[] = {
        {{300, 300}, {700, 100}, {750, 140}, {350, 340}},
        {{300, 300}, {700, 100}, {0, 100}, {50, 300}},
        {{900, 500}, {100, 100}, {300, 300}, {974, 564}},
        {{100, 100}, {500, 500}, {300, 300}, {50, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AirplaneFlight::steer(c.origin, c.touchStart, c.touchNow), c.expected);
    }
}

TEST(AirplaneFlight, OnlyTheMiddleOfThePlaneTouchesItems) {
    // Here 100 comes off the left and right and 50 off the bottom and top: x 100..400 shrinks to
    // 200..300, y 200..370 to 250..320.
    EXPECT_EQ(AirplaneFlight::hitBox(Rect{100, 200, 300, 170}), Rect(200, 250, 100, 70));
}
