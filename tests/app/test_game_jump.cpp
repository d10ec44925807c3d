// The jump game played headless: a scripted child who watches the clouds and holds a finger left or
// right of the character climbs to the ending; set-ups of the sky show steering, falls, the rocket
// and the letters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Classes/games/jump/GameJump.h"
#include "engine/base/random.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/jump_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::Vec2;

using children::JumpChild;

namespace {
constexpr float kScreenY = JumpChild::kFingerY;
}  // namespace

// Each test starts with the countdown over and the character ready to be steered. The helpers
// build clouds and items by hand, linked the way the tests need them, so that a test decides what
// the character can meet.
class JumpGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(8);
        startRunPastCountdown();
        ASSERT_TRUE(jump()->isReady) << "the entry walk is over after the countdown";
    }

    GameJump* jump() const { return layer<GameJump>(); }

    // Empties the sky of clouds and items, and keeps new ones from being made while a test lays its own.
    void clearSky() {
        // Clouds and items point at each other through their user data, so both layers are emptied
        // together and no pointer to a removed node stays behind in either.
        jump()->platformLayer->removeAllChildren();
        jump()->itemLayer->removeAllChildren();
        // These stand left of the screen and far above any height a test reaches, so the character
        // never meets them.
        for (int k = 0; k < 30; ++k) addCloud(-2000, 100000 + k);
    }
    Sprite* addCloud(float x, float y) {
        Sprite* cloud = Sprite::create("game0_8_en/cloud.png");
        cloud->setPosition(x, y);
        // A cloud without an item holds a null of the same pointer type that addItem stores later.
        cloud->setUserData(static_cast<Sprite*>(nullptr));
        jump()->platformLayer->addChild(cloud);
        return cloud;
    }
    // The link goes both ways, cloud to item and item to cloud. The anchor at the bottom centre
    // makes the item stand on the cloud's position. For letters the tag is the slot plus one.
    Sprite* addItem(Sprite* cloud, const std::string& frame, int tag) {
        Sprite* item = Sprite::createWithFrameName(frame);
        item->setTag(tag);
        item->setAnchorPoint({0.5f, 0});
        item->setPosition(cloud->getPosition());
        cloud->setUserData(item);
        item->setUserData(cloud);
        jump()->itemLayer->addChild(item);
        return item;
    }
    float jumperX() const { return jump()->jumperBox->getPositionX(); }
    float jumperY() const { return jump()->jumperBox->getPositionY(); }
};

TEST_F(JumpGame, AScriptedChildClimbsToAllTenCardsAndTheEnding) {
    // The first pass plays the run that SetUp opened. The second seeds the generator before
    // showing the game again, so the new run is drawn from that seed, and the layer has to be
    // fetched anew.
    for (uint64_t seed : {2021u, 7u}) {
        if (seed != 2021u) {
            stage::randomSeed(seed);
            showGame(8);
            startRunPastCountdown();
        }
        GameJump* j = jump();
        JumpChild child(j);
        bool shot = false, shotFlight = false;
        int overAt = -1;
        const float kMaxSeconds = 420;
        int frames = 0;
        float highest = 0;
        // Each turn of the loop counts as a sixtieth of a second, so the limit is 420 * 60 = 25200
        // turns.
        for (; frames < int(kMaxSeconds * 60) && !j->isEnding(); ++frames) {
            child.play(driver());
            highest = std::max(highest, jumperY());
            if (j->isGameOver && overAt < 0) overAt = frames;
            // The final picture is looked at 150 frames, or 2.5 s, after isGameOver was first
            // seen, while the ending has not yet begun.
            if (!shotFlight && overAt >= 0 && frames - overAt == 150) {
                screenshot("jump-final-flight");
                shotFlight = true;
                EXPECT_TRUE(j->finishBack->isVisible()) << "the final picture comes down into the screen";
            }
            if (!shot && j->cards().count() >= 2) {
                screenshot("jump-climb");
                shot = true;
            }
        }
        ASSERT_TRUE(j->isEnding()) << "seed " << seed << ": no ending after " << kMaxSeconds << " s; cards won: " << j->cardsWon()
                                 << ", highest " << highest;
        EXPECT_EQ(j->cards().count(), 10);
        auto* row = dynamic_cast<stage::Menu*>(j->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 10u);
        std::printf("seed %llu: the scripted child won in %.1f s of play, %.0f high\n", (unsigned long long)seed,
                    frames / 60.0, highest);
    }
}

// This needs the plain fixture, because JumpGame's SetUp returns only when the walk-in is already
// over.
class JumpWalkIn : public GameFixture {};

TEST_F(JumpWalkIn, TouchesAreNotTakenWhileTheCharacterWalksIn) {
    openGame(8);
    startRun();
    auto* game = layer<GameJump>();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->isReady) << "the walk-in is under way";
    driver().press({800, kScreenY});
    stepFrames(1);
    EXPECT_FALSE(game->isTouchLocked()) << "a touch during the walk-in was taken";
    // The finger is lifted before the walk-in ends, so the press further down is a new touch and
    // not the old one taken late.
    driver().release({800, kScreenY});
    ASSERT_TRUE(stepUntil([game] { return game->isReady; }, 6));
    stepSeconds(0.2f);
    driver().press({800, kScreenY});
    stepFrames(1);
    EXPECT_TRUE(game->isTouchLocked()) << "once it stands ready, a touch is taken";
    driver().release({800, kScreenY});
}

TEST_F(JumpGame, AHeldFingerSteersToItsSideUntilLiftedAndTheCharacterStaysOnScreen) {
    struct Case {
        const char* what;
        float fromX, touchDx, seconds, expectX;
        bool facesRight;
    };
    // The speed is about 600 a second: half a second moves it 300, from 500 to 800 or 200. It runs
    // past the finger at 700, so the side is not judged again on the way. A touch exactly at the
    // character counts as right. From 900 or 100 a full second would leave the screen, and it is
    // held at 984 or 40.
    for (const Case& c : {Case{"right of it", 500, 200, 0.5f, 800, true}, Case{"exactly at it", 500, 0, 0.5f, 800, true},
                          Case{"left of it", 500, -200, 0.5f, 200, false}, Case{"into the right edge", 900, 50, 1, 984, true},
                          Case{"into the left edge", 100, -50, 1, 40, false}}) {
        jump()->jumperBox->setPositionX(c.fromX);
        stepFrames(8);
        driver().press({c.fromX + c.touchDx, kScreenY});
        stepSeconds(c.seconds);
        EXPECT_NEAR(jumperX(), c.expectX, 12) << c.what;
        // The picture faces left by itself, so a negative scale means it is mirrored to the right.
        EXPECT_EQ(jump()->jumper->getScaleX() < 0, c.facesRight) << c.what;
        driver().release({c.fromX + c.touchDx, kScreenY});
        float lifted = jumperX();
        stepSeconds(0.3f);
        // At full speed 0.3 s would have carried it another 180.
        EXPECT_FLOAT_EQ(jumperX(), lifted) << c.what << ": it stops when the finger is lifted";
    }
}

TEST_F(JumpGame, AFallCostsHeightButTheCharacterCanAlwaysClimbOn) {
    // Near the ground nothing catches a fall but the ground: the bounce sound twice at once, the view
    // back at the bottom.
    clearSky();
    stepSeconds(1.2f);
    int before = heardCount("game0_8_en/game_jump_1.mp3");
    // The wait stops on the first frame with jumpTime below zero, so the two sounds and the ground
    // height of 50 are checked at the moment of the bounce.
    ASSERT_TRUE(stepUntil([this] { return jump()->rules.jumpTime < 0; }, 1.5f));
    EXPECT_EQ(heardCount("game0_8_en/game_jump_1.mp3") - before, 2);
    EXPECT_FLOAT_EQ(jumperY(), 50);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(jump()->worldLayer->getPositionY(), 0);

    // High up, with the clouds below removed, the lowest cloud left catches the fall and the staircase
    // above it is within a bounce.
    GameJump* j = jump();
    j->platformLayer->removeAllChildren();
    // The height is set by hand instead of climbed to. Nothing is left below 2200, and from there
    // the clouds rise in steps of 70: 2200, 2270, 2340 and on up to 4370.
    j->rules.baseY = 3000;
    j->rules.jumpTime = 13;
    j->cloudsRemoved = true;
    Sprite* lowest = addCloud(300, 2200);
    addCloud(500, 2270);
    for (int k = 0; k < 30; ++k) addCloud(700 + 150 * float(k % 2), 2340 + 70 * float(k));
    // Clouds at 2340, 2410 and 2480 would also end this wait, so the exact height is checked next.
    ASSERT_TRUE(stepUntil([&] { return j->rules.baseY < 2500; }, 6)) << "the fall never stopped";
    EXPECT_FLOAT_EQ(j->rules.baseY, 2200) << "caught at the lowest cloud left, not on the ground";
    stepSeconds(0.5f);
    EXPECT_NEAR(jumperX(), lowest->getPositionX(), 1) << "it drops onto that cloud";
    // The world layer moves down as the view climbs, so its y is negative; a fall to the ground
    // would have brought it back to 0.
    EXPECT_GT(-j->worldLayer->getPositionY(), 1900) << "the view stays up with it";
}

TEST_F(JumpGame, AStarMakesARocketForFourSecondsThatPullsNearbyLettersIn) {
    clearSky();
    GameJump* j = jump();
    float x = jumperX();
    // The star lies just above the ground height of 50, straight in the character's path.
    Sprite* starCloud = addCloud(x, 60);
    addItem(starCloud, "item.png", JumpRules::kStarTag);
    Sprite* far = addCloud(x + 600, 400);
    Sprite* letter = addItem(far, "a.png", 1);
    // The frame is replaced by the letter of slot 0, which tag 1 stands for: letter number 2 would
    // show c.png. No finger is held, so only the rocket's pull can bring the two together across
    // 600.
    letter->setSpriteFrame(std::string(1, char('a' + j->rules.letters.letterOf(0))) + ".png");
    ASSERT_TRUE(stepUntil([&] { return j->isFever; }, 3)) << "the star was not caught";
    EXPECT_EQ(heardCount("game0_8_en/game_jump_2.mp3"), 1);
    float startY = jumperY();
    stepSeconds(1.5f);
    EXPECT_TRUE(findShowing("jurn_rocket1.png") || findShowing("jurn_rocket2.png")) << "the rocket frames show";
    EXPECT_GT(jumperY() - startY, 400) << "the rocket shoots up";
    EXPECT_EQ(j->rules.letters.collectLeft, 4) << "the letter 600 away was pulled in and collected";
    // With the 1.5 s above this makes 4.1 s, just past the rocket's four.
    stepSeconds(2.6f);
    EXPECT_FALSE(j->isFever) << "over after 4 s";
    EXPECT_TRUE(findShowing("jurn.png"));
}

TEST_F(JumpGame, FiveLettersOfOneKindWinItsCardAndAnotherKindStartsTheCountAgain) {
    clearSky();
    GameJump* j = jump();
    // The character keeps bouncing, so its place is read afresh on each call and the letter put
    // one above it, to be caught within two frames.
    auto catchLetter = [&](int slot) {
        Sprite* cloud = addCloud(jumperX(), jumperY() + 1);
        addItem(cloud, std::string(1, char('a' + j->rules.letters.letterOf(slot))) + ".png", slot + 1);
        stepFrames(2);
    };
    // Three letters of slot 0 are dropped when one of slot 1 comes: the count restarts with that
    // letter taken and 4 left, and four more complete the card.
    for (int k = 0; k < 3; ++k) catchLetter(0);
    catchLetter(1);
    EXPECT_EQ(j->rules.letters.collectSlot, 1);
    EXPECT_EQ(j->rules.letters.collectLeft, 4);
    for (int k = 0; k < 4; ++k) catchLetter(1);
    // Each letter caught sounds once, the dropped ones too: 3 + 1 + 4 = 8.
    EXPECT_EQ(heardCount("sound/game_base_2.mp3"), 8);
    EXPECT_EQ(heardCount("game0_8_en/card_" + std::to_string(j->rules.letters.letterOf(1)) + ".mp3"), 1);
    EXPECT_TRUE(findShowing("face1")) << "the happy face for a card";
    stepSeconds(2.5f);
    EXPECT_EQ(j->cards().count(), 1);
    EXPECT_TRUE(findShowing("face0")) << "and back to the resting face";
}
