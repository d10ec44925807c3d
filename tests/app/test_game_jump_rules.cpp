// The jump game's rules on their own: the staircase of clouds and what stands on them, the bounce
// from landing to landing, and the rocket's climb.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "Classes/games/jump/JumpRules.h"
#include "engine/base/random.h"

namespace {

// Seeds the shared generator before the rules are built on it, so a test that names a seed plays
// the same run each time. The order handed to startRun is 0, 1, 2 and so on, which lets the tests
// expect plain slot numbers such as k / 5 from the letters.
JumpRules startedRun(uint64_t seed) {
    stage::randomSeed(seed);
    std::array<int, CarLetters::kAlphabetSize> order{};
    std::iota(order.begin(), order.end(), 0);
    JumpRules rules{engineRandom()};
    rules.startRun(order);
    return rules;
}

// Column x of a row of the zig-zag staircase.
float columnX(int row) {
    // Ten rows make one full zig-zag: columns 0 to 4 go right from 110 to 910, and 5 to 9 come
    // back from 920 to 120. Row 17 is column 7, at 1920 - 1400 = 520.
    int col = row % 10;
    return float(col <= 4 ? 110 + 200 * col : 1920 - 200 * col);
}

}  // namespace

TEST(JumpRules, CloudsClimbAZigZagStaircaseWithOneRowMissingInEveryOtherGroupFromRowTen) {
    for (uint64_t seed : {1u, 7u, 42u}) {
        JumpRules rules = startedRun(seed);
        auto clouds = rules.makeClouds(1);
        ASSERT_EQ(clouds.size(), 45u) << "rows 1 to 49, less one in each of the groups 10-14, 20-24, 30-34, 40-44";
        // Starting from row 0 makes a first cloud on row 1 a step of one, so the missing row 0 is
        // not taken for a gap.
        float lastY = 0;
        int lastRow = 0;
        for (const auto& c : clouds) {
            // A cloud may stand up to 20 to either side of its column.
            EXPECT_NEAR(c.x, columnX(c.row), 20) << "row " << c.row;
            EXPECT_GT(c.y, lastY) << "row " << c.row;
            if (c.row - lastRow > 1) {
                // The number of the five-row group the missing row falls in. If row 13 follows row
                // 11, row 12 is missing: 12 / 5 is group 2, which is even and not below 2, and 12
                // % 5 = 2 is neither the first nor the last row of the group.
                int group = (lastRow + 1) / 5;
                EXPECT_TRUE(group >= 2 && group % 2 == 0 && (lastRow + 1) % 5 != 0 && (lastRow + 1) % 5 != 4)
                    << "row " << lastRow + 1 << " is missing";
            }
            lastY = c.y;
            lastRow = c.row;
        }
        // A missing row does not raise the next cloud: each cloud is 70 above the one before.
        EXPECT_NEAR(clouds.back().y - clouds.front().y, 70 * 44, 40);
    }
}

TEST(JumpRules, LettersComeFivePerSlotInOrderWithAStarAfterEightToTwelveAndNoneAtTheTurns) {
    JumpRules rules = startedRun(3);
    std::vector<int> tags;
    // The tags of all six batches go into one list, because the count of letters has to run on
    // from one batch to the next.
    for (int call = 0; call < 6; ++call)
        for (const auto& c : rules.makeClouds(call == 0 ? 1 : 0)) {
            // Tag 0 marks a cloud with nothing on it.
            if (c.itemTag == 0) continue;
            EXPECT_NE(c.row % 10, 4) << "an item at a turn of the staircase";
            EXPECT_NE(c.row % 10, 9) << "an item at a turn of the staircase";
            tags.push_back(c.itemTag);
        }
    ASSERT_GT(tags.size(), 60u);
    // What comes before the first star is letters, so its index is the number of letters before
    // it. With no star at all the index would be the list's size, over 60, and the upper bound
    // below would fail.
    auto firstStar = std::find(tags.begin(), tags.end(), JumpRules::kStarTag) - tags.begin();
    EXPECT_GE(firstStar, 8);
    EXPECT_LE(firstStar, 12);
    std::vector<int> letterSlots;
    // A letter's tag is its slot plus one, since 0 already means no item.
    for (int t : tags)
        if (t != JumpRules::kStarTag) letterSlots.push_back(t - 1);
    ASSERT_GE(letterSlots.size(), 55u);
    // Letters 1 to 5 belong to slot 0, 6 to 10 to slot 1, and so on up to letter 50 in slot 9.
    for (int k = 0; k < 50; ++k) EXPECT_EQ(letterSlots[k], k / 5) << "letter " << k + 1;
    for (int k = 50; k < 55; ++k) EXPECT_EQ(letterSlots[k], 10) << "letter " << k + 1 << " is the run's eleventh";
}

TEST(JumpRules, AfterTheFirstFiftyLettersTheEleventhComesThenTheLowestNotWon) {
    JumpRules rules = startedRun(2);
    CarLetters& letters = rules.letters;
    // The child picks up the first fifteen letters as they come: slots 0, 1 and 2 are won.
    for (int k = 0; k < 50; ++k) {
        ASSERT_EQ(letters.getNextItem(), k / 5) << "letter " << k + 1;
        // Five pick-ups win a slot, so collecting the first fifteen wins three slots. Slot 3 is
        // handed out five times as well but not collected, and so it stays open.
        if (k < 15) letters.collect(k / 5);
    }
    ASSERT_TRUE(letters.isDone(2));
    ASSERT_FALSE(letters.isDone(3));
    for (int k = 50; k < 55; ++k) EXPECT_EQ(letters.getNextItem(), 10) << "letter " << k + 1;
    // Slots 0 to 2 are won, which leaves 3 as the lowest. Nothing is collected here, so the same
    // slot keeps coming.
    for (int k = 55; k < 60; ++k) EXPECT_EQ(letters.getNextItem(), 3) << "letter " << k + 1 << ": the lowest slot not won";

    // The car, whose letters follow the same rules, takes the lowest slot not won straight after fifty.
    CarLetters car;
    // Nothing is collected for the car, so its lowest open slot after fifty letters is 0, where
    // the jump game would first give its eleventh.
    car.startRun({});
    for (int k = 0; k < 50; ++k) car.getNextItem();
    EXPECT_EQ(car.getNextItem(), 0) << "the car's letter 51";
}

TEST(JumpRules, ABounceRisesOneHundredFortyFourInHalfASecondAndFallsBackToTheFloor) {
    JumpRules rules = startedRun(1);
    const float dt = 1.f / 60;
    float top = 0, t = 0;
    int floorHits = 0, landings = 0;
    // Ninety frames are a second and a half, ample for a bounce of about a second. The loop ends
    // at the first landing, so the checks below see the state of that very frame.
    for (int frame = 0; frame < 90 && landings == 0; ++frame, t += dt) {
        auto step = rules.stepBounce(dt, JumpRules::kGroundY);
        if (step.y > top) top = step.y;
        // The flags are added up as 0 or 1. Since the loop stops on landing, a total of one floor
        // hit means the floor was not reported in an earlier frame.
        floorHits += step.reachedFloor;
        landings += step.landed;
        // Picks out the single frame whose t is nearest to half a second, frame 30 at 60 frames a
        // second.
        if (std::fabs(t - 0.5f) < dt / 2) {
            EXPECT_NEAR(step.y, 50 + 144, 2) << "the top of the jump at 0.5 s";
        }
    }
    EXPECT_NEAR(top, 50 + 144, 1);
    EXPECT_EQ(landings, 1) << "back on the ground about a second later";
    EXPECT_EQ(floorHits, 1) << "reaching the ground and landing come in the same frame";
    EXPECT_FLOAT_EQ(rules.baseY, 50);
}

TEST(JumpRules, AFallStopsAtTheCloudTheFeetMetOrAtTheFloorGiven) {
    const float dt = 1.f / 60;
    struct Case {
        const char* what;
        int cloudY;    // 0: none met
        float floorY;  // where a fall that meets nothing stops
        float lands;
    };
    // The cloud at 120 is 70 above the start, well within the 144 a bounce rises, so the feet come
    // down onto it from above.
    for (const Case& c : {Case{"on a cloud 70 up", 120, 50, 120}, Case{"on the ground", 0, 50, 50},
                          Case{"on the lowest cloud left, high above the ground", 0, 900, 900}}) {
        JumpRules rules = startedRun(1);
        // The last case starts at 1000 with its floor at 900, so the fall has to go on below the
        // height it jumped from.
        rules.baseY = c.floorY == 50 ? 50 : 1000;
        bool landed = false;
        // Ten seconds at most: a fall that does not stop fails the check below instead of looping
        // for ever.
        for (int frame = 0; frame < 600 && !landed; ++frame) {
            // The landing is aimed on the way down, as it is when falling feet meet a cloud; while
            // rising no cloud is offered.
            if (c.cloudY && rules.isFalling()) rules.aimLanding(c.cloudY);
            landed = rules.stepBounce(dt, c.floorY).landed;
        }
        EXPECT_TRUE(landed) << c.what;
        EXPECT_FLOAT_EQ(rules.baseY, c.lands) << c.what;
    }
}

TEST(JumpRules, TheRocketLiftsOffSlowlyThenClimbsFarWithTheViewFollowing) {
    JumpRules rules = startedRun(1);
    rules.startFever(1000);
    const float dt = 1.f / 60;
    // stepFever updates view and follows in place, so the same two variables must be handed back
    // frame after frame. The view is an offset added to the rocket's height: at height 2000 it
    // must lie between -2000 and -1386 for the rocket to be on screen.
    float view = 0, heightAtLiftOff = 0;
    bool follows = false;
    for (int frame = 0; frame < 240; ++frame) {
        float y = rules.stepFever(dt, view, follows);
        // Frame 47 is the forty-eighth step, 0.8 s into the climb.
        if (frame == 47) {
            heightAtLiftOff = y;
            EXPECT_FALSE(follows) << "the view waits while it lifts off";
        }
        // The frames from 48 to 60 go unchecked, which leaves the view a moment to start
        // following.
        if (frame > 60) {
            EXPECT_TRUE(follows);
            EXPECT_GT(y + view, 0) << "the rocket stays on screen";
            EXPECT_LT(y + view, 614) << "the rocket stays on screen";
        }
    }
    EXPECT_LT(heightAtLiftOff - 1000, 5);
    EXPECT_GT(rules.baseY - 1000, 1500) << "four seconds of rocket climb far";
}
