// The airplane game played headless: a scripted child who watches the sky through the scene graph
// and steers with one held finger wins it, and hand-placed items show each rule (numbers in a row,
// storm clouds and the shield, boosters, the margins, the route refilled, the fly-off).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Classes/games/airplane/GameAirplane.h"
#include "Classes/frame/GameFactory.h"
#include "Classes/shell/Selection.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/airplane_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::TestDriver;
using stage::Vec2;
using Kind = AirplaneFlight::ItemKind;

using children::AirplaneChild;
using children::shows;

namespace {

constexpr Vec2 kFingerDown = AirplaneChild::kFingerDown;

// Asks hasFrame() before fetching, so an unknown name or a stage without assets gives null.
stage::SpriteFrame* frameNamed(const std::string& name) {
    stage::Assets* assets = stage::Stage::get().assets();
    return assets && assets->sheets().hasFrame(name) ? assets->sheets().frame(name) : nullptr;
}

}  // namespace

class AirplaneGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The game must be open before its run can be started, and the run must be past the
        // countdown before the airplane is checked. A failed check here keeps the test body from
        // running.
        openGame(7);
        startRunPastCountdown();
        ASSERT_NE(airplane(), nullptr);
        ASSERT_TRUE(airplane()->isStarted());
    }

    // Looks the game up afresh on each call. Tests that open the game again must call this again,
    // because a pointer taken earlier belongs to the scene that was replaced.
    GameAirplane* airplane() const { return layer<GameAirplane>(); }

    // Empties the sky ahead and keeps new items far off while a test lays its own.
    void clearSky() {
        GameAirplane* a = airplane();
        a->itemLayer->removeAllChildren();
        // An empty item layer makes the game lay twenty new items on the next frame. Moving the
        // next position far ahead and laying a single item there keeps the layer from being empty,
        // while that item stays out of reach for the whole test.
        a->flight.nextItemX = a->flight.distance + 1e7f;
        a->makeItem(1);
    }
    // Puts an item at screen (x, y).
    Sprite* place(Kind kind, float x, float y, int slot = 0) {
        GameAirplane* a = airplane();
        // Items live in world coordinates, so the distance flown so far is added to the wanted
        // screen x. The item then scrolls towards the plane as the distance grows.
        return a->addItem({kind, slot, {a->flight.distance + x, y}});
    }
    // Moves the plane directly, with no finger involved, so it leaves no drag in progress.
    void putPlane(Vec2 at) { airplane()->planeBox->setPosition(at); }
    Vec2 planeAt() const { return airplane()->planeBox->getPosition(); }
    // Screen x of a world-x item sprite.
    float screenX(const Sprite* item) const { return TestDriver::worldCentre(item).x; }
};

TEST_F(AirplaneGame, AScriptedPilotWinsAllTenCardsAndTheEndingForThreeSeeds) {
    for (int seed : {2021, 7, 99}) {
        // The seed is set before the game is opened, so whatever the new game draws at random,
        // from its opening on, follows from it.
        stage::randomSeed(uint64_t(seed));
        showGame(7);
        startRunPastCountdown();
        GameAirplane* a = airplane();
        // The scripted child is tied to this seed's game, so a new one is made for each run.
        AirplaneChild child(a);
        child.holdOn(driver());
        const float kMaxSeconds = 420;
        int frames = 0;
        // The limit is 420 seconds at 60 frames each, or 25200 frames. The counter lives outside
        // the loop because the printed time needs it afterwards.
        for (; frames < int(kMaxSeconds * 60) && !a->isEnding(); ++frames) {
            child.play(driver());
            if (seed == 2021 && frames == 60 * 12) screenshot("airplane-fly");
        }
        // Done before the checks, so the child's part is also finished when a seed fails them.
        child.end(driver());
        ASSERT_TRUE(a->isEnding()) << "seed " << seed << ": no ending after " << kMaxSeconds << " s; cards won: " << a->flight.cardsWon();
        EXPECT_EQ(a->cards().count(), 10) << "seed " << seed;
        // The ending shows the won cards as a menu on the cover layer, so the row is counted there
        // as well as in the card store.
        stage::Menu* row = dynamic_cast<stage::Menu*>(a->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 10u) << "seed " << seed;
        std::printf("seed %d: the scripted pilot won in %.1f s of play\n", seed, frames / 60.0);
    }
}

TEST_F(AirplaneGame, TheEntryFlightKeepsFingersOffUntilThePlaneLevelsOut) {
    // A fresh run: its first seconds are the entry loop.
    showGame(7);
    // startRun() is used in place of startRunPastCountdown(), so that the test is still early
    // enough to meet the entry flight.
    startRun();
    stepSeconds(0.2f);
    GameAirplane* a = airplane();
    ASSERT_TRUE(a->flight.isIntro);
    Vec2 before = planeAt();
    // A whole drag, down, up by 100 and released, is made while the entry flight still has
    // control.
    driver().press(kFingerDown);
    driver().move(kFingerDown + Vec2{0, 100});
    driver().release(kFingerDown + Vec2{0, 100});
    stepFrames(1);
    EXPECT_GT(planeAt().y, before.y) << "the plane climbs in on its own";
    ASSERT_TRUE(stepUntil([a] { return !a->flight.isIntro; }, 4));
    Vec2 level = planeAt();
    EXPECT_GT(level.x, 150);
    EXPECT_LT(level.x, 260);
    stepFrames(5);
    // No finger is down by now, so an unchanged position also shows that the earlier drag left
    // nothing waiting to be applied.
    EXPECT_EQ(planeAt(), level) << "then it holds still until a finger moves it";
}

TEST_F(AirplaneGame, ANumberOfAnotherSlotRestartsTheCountWithItself) {
    clearSky();
    putPlane({300, 200});
    GameAirplane* a = airplane();
    // Three numbers of slot 0 at x 420, 580 and 740, then one of slot 1 at 900, all at the plane's
    // height so that it meets them in this order without steering.
    for (int k = 0; k < 3; ++k) place(Kind::Number, 420 + 160 * k, 200, 0);
    place(Kind::Number, 420 + 160 * 3, 200, 1);
    stepSeconds(3.2f);
    EXPECT_EQ(a->flight.numbers.collectSlot, 1);
    // The fourth number starts a new row with itself: 5 - 1 = 4 left. It still plays the ordinary
    // pickup sound, which makes four in all.
    EXPECT_EQ(a->flight.numbers.itemsLeft(), 4);
    EXPECT_EQ(heardCount("sound/game_base_2.mp3"), 4);
    EXPECT_EQ(a->cards().count(), 0);
}

TEST_F(AirplaneGame, ACaughtNumberLeavesACopyThatJumpsUpAndFades) {
    clearSky();
    putPlane({300, 300});
    GameAirplane* a = airplane();
    Sprite* number = place(Kind::Number, 420, 300, 2);
    // The picture is remembered before the catch, because it is the means of recognising the copy
    // afterwards.
    stage::SpriteFrame* picture = number->getSpriteFrame();
    ASSERT_TRUE(stepUntil([this] { return heardCount("sound/game_base_2.mp3") == 1; }, 2));
    Sprite* copy = nullptr;
    // The copy is searched for among the game's own children, not in the item layer that scrolls
    // with the sky.
    for (Node* child : a->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite != number && sprite->isFrameDisplayed(picture)) copy = sprite;
    }
    ASSERT_NE(copy, nullptr) << "a copy of the caught number";
    // Taken just after the catch, as the starting height against which the jump is measured.
    const float caughtY = copy->getPositionY();
    stepSeconds(0.4f);
    EXPECT_GT(copy->getPositionY(), caughtY + 50) << "the copy jumps up";
    EXPECT_LT(copy->getOpacity(), 255) << "and fades";
}

TEST_F(AirplaneGame, FiveOfOneNumberInARowWinItsCard) {
    clearSky();
    putPlane({300, 400});
    GameAirplane* a = airplane();
    for (int k = 0; k < 5; ++k) place(Kind::Number, 420 + 150 * k, 400, 3);
    // Slots and printed numbers are separate: numberOf() gives the number the slot stands for in
    // this run. The card value and its sound count from zero, hence the minus one: number 7 would
    // use card_6.mp3 and the picture 07_1.png.
    int number = a->flight.numberOf(3);
    stepSeconds(3.5f);
    // Five numbers are caught but four pickup sounds are heard, because the fifth plays the card's
    // sound instead.
    EXPECT_EQ(heardCount("sound/game_base_2.mp3"), 4);
    EXPECT_EQ(heardCount("game0_7_en/card_" + std::to_string(number - 1) + ".mp3"), 1);
    // The card is waited for separately, since it may join the won cards some time after the
    // catch.
    ASSERT_TRUE(stepUntil([a] { return a->cards().count() == 1; }, 3));
    EXPECT_EQ(a->cards().won()[0].value, number - 1);
    char card[16];
    std::snprintf(card, sizeof card, "%02d_1.png", number);
    EXPECT_EQ(a->cards().won()[0].frame.get(), frameNamed(card)) << "the card shows its number";
}

TEST_F(AirplaneGame, AStormCloudStunsThePlaneThenTheShieldLetsTheNextOnePass) {
    clearSky();
    putPlane({300, 200});
    GameAirplane* a = airplane();
    // The finger goes down before the first cloud arrives and stays down through the stun, so the
    // test can show that the same touch still steers afterwards.
    driver().press(kFingerDown);
    place(Kind::StormCloud, 420, 200);
    // The second cloud starts 650 units behind the first, at x 1070, just off the right edge. That
    // spacing makes it reach the plane while the shield is still up.
    Sprite* second = place(Kind::StormCloud, 420 + 250 * 2.6f, 200);
    ASSERT_TRUE(stepUntil([a] { return a->flight.isStuck; }, 1));
    EXPECT_EQ(heardCount("game0_7_en/game_fly_2.mp3"), 1);
    stepFrames(2);
    EXPECT_EQ(a->faceSprite->getColor(), (stage::Color3B{100, 100, 100})) << "a sooty face";
    EXPECT_TRUE(shows(a->plane, {"plane2-1.png", "plane2-2.png", "plane2-3.png"}));
    // Steering does nothing while stunned.
    stepSeconds(0.3f);
    Vec2 stunned = planeAt();
    driver().move(kFingerDown + Vec2{0, 200});
    stepFrames(2);
    EXPECT_EQ(planeAt(), stunned);

    ASSERT_TRUE(stepUntil([a] { return !a->flight.isStuck; }, 2));
    // The shield follows directly on the stun, leaving no gap in which another cloud could hit.
    EXPECT_TRUE(a->flight.isShielded);
    EXPECT_TRUE(shows(a->plane, {"plane1-1.png", "plane1-2.png", "plane1-3.png"}));
    // The second cloud meets the plane inside the shield and is not touched; the finger put down
    // before the stun still steers (back into the lane, the way it came).
    driver().move(kFingerDown + Vec2{0, 1});
    stepFrames(1);
    // Steering is measured from where the finger first went down: 200 + 1 = 201. Had it been
    // measured from the last move, made during the stun, the plane would have dropped by 199
    // instead.
    EXPECT_NEAR(planeAt().y, 201, 0.5f);
    EXPECT_NEAR(planeAt().x, 300, 0.5f);
    // Waits until the cloud's middle is behind the plane's, so the checks below are made after the
    // two have met.
    ASSERT_TRUE(stepUntil([&] { return screenX(second) < 300; }, 2));
    EXPECT_EQ(second->getTag(), GameAirplane::kStormCloudTag);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_FALSE(a->flight.isStuck);
    EXPECT_EQ(heardCount("game0_7_en/game_fly_2.mp3"), 1);
    driver().release(kFingerDown);
    ASSERT_TRUE(stepUntil([a] { return !a->flight.isShielded; }, 2.5f));
}

TEST_F(AirplaneGame, ABoosterMakesThePlaneBigAndFastAndZapsStormClouds) {
    clearSky();
    putPlane({300, 400});
    GameAirplane* a = airplane();
    place(Kind::Booster, 420, 400);
    ASSERT_TRUE(stepUntil([a] { return a->flight.isFever; }, 1));
    EXPECT_EQ(heardCount("game0_7_en/game_fly_3.mp3"), 1);
    EXPECT_TRUE(a->faceSprite->isFrameDisplayed(frameNamed("face1"))) << "the pilot's boost face";
    // Placed after the boost has begun, so its whole approach happens at the higher speed.
    Sprite* storm = place(Kind::StormCloud, 700, 400);
    // The sky moves by faster: a cloud ahead crosses 680 units a second.
    float before = screenX(storm);
    stepSeconds(0.25f);
    // A quarter second at 680 units a second is 170 units. The allowance of 12 is about one
    // frame's travel, 680 / 60 = 11.3.
    EXPECT_NEAR(before - screenX(storm), 680 * 0.25f, 12);
    // Gives the plane time to finish growing before its scale is read.
    stepSeconds(0.3f);
    EXPECT_NEAR(a->planeBox->getScale(), 1.5f, 0.01f);
    int flames = 0;
    // The flame switches between two pictures, so either one counts, and the total must be a
    // single flame.
    for (Node* child : a->planeBox->getChildren()) flames += shows(child, {"booster1.png", "booster2.png"}) ? 1 : 0;
    EXPECT_EQ(flames, 1) << "a flame behind the plane";
    // A zapped cloud is marked used up by its tag, which is how it differs from one that passes a
    // shielded plane and keeps its storm tag.
    ASSERT_TRUE(stepUntil([storm] { return storm->getTag() == GameAirplane::kUsedUpTag; }, 1));
    EXPECT_EQ(heardCount("game0_7_en/game_fly_5.mp3"), 1) << "zapped";
    EXPECT_FALSE(a->flight.isStuck);
    ASSERT_TRUE(stepUntil([a] { return !a->flight.isFever; }, 4));
    EXPECT_NEAR(a->planeBox->getScale(), 1, 0.01f);
    // A boost ends in a shield, as a stun does, so the plane is still protected when it returns to
    // normal size.
    EXPECT_TRUE(a->flight.isShielded);
}

TEST_F(AirplaneGame, ThePlaneFollowsTheFingersMovementButStaysWithinTheMargins) {
    clearSky();
    putPlane({300, 300});
    struct Case {
        Vec2 to;
        Vec2 expected;
    };
    // The plane moves by as much as the finger does. The first case moves it 50 right and 50 up.
    // In the second it would reach y 610 but stops at 564, and in the third it would leave by the
    // left edge and stops at 50, 50.
    const Case cases[] = {{{650, 350}, {350, 350}}, {{1020, 610}, {720, 564}}, {{5, 5}, {50, 50}}, {{1023, 100}, {723, 100}}};
    for (const Case& c : cases) {
        putPlane({300, 300});
        driver().press(kFingerDown);
        driver().move(c.to);
        stepFrames(1);
        EXPECT_EQ(planeAt(), c.expected) << "finger to " << c.to.x << ", " << c.to.y;
        driver().release(c.to);
        stepSeconds(0.15f);
    }
    // Far beyond the screen's edge the plane stops at the margins.
    putPlane({900, 500});
    // The finger goes down far from the plane, because a drag works from anywhere. It asks for 900
    // right and 500 up, which would end at 1800, 1000. The margin of 50 on a screen of 1024 by 614
    // stops it at 974, 564.
    driver().press({100, 100});
    driver().move({1000, 600});
    stepFrames(1);
    EXPECT_EQ(planeAt(), Vec2(974, 564));
    driver().release({1000, 600});
}

TEST_F(AirplaneGame, WhenTheRouteRunsOutTwentyNewItemsComeInFromTheRight) {
    GameAirplane* a = airplane();
    // Unlike clearSky(), this leaves the layer really empty and the next position unchanged, which
    // is what sets off the refill on the following frame.
    a->itemLayer->removeAllChildren();
    float nextX = a->flight.nextItemX;
    stepFrames(1);
    ASSERT_EQ(a->itemLayer->getChildrenCount(), 20u);
    float firstX = 1e9f;
    for (Node* item : a->itemLayer->getChildren()) firstX = std::min(firstX, TestDriver::worldCentre(item).x);
    // The smallest x is tested, so if the nearest item is off the screen, all twenty are.
    EXPECT_GT(firstX, 1024) << "all ahead, off the right edge";
    // The new items carry on from where the route had got to, so they cannot overlap the stretch
    // already laid.
    EXPECT_GE(a->itemLayer->getChildren().front()->getPositionX(), nextX);
}

TEST_F(AirplaneGame, TheTenthCardEndsTheRunAndThePlaneFliesOff) {
    GameAirplane* a = airplane();
    clearSky();
    putPlane({300, 200});
    FiveInARow& numbers = a->flight.numbers;
    // The total and the flags are set to agree: nine cards of five make 45, with slots 0 to 8 won.
    // Five numbers of slot 9 then complete the run without playing all of it.
    numbers.collectedTotal = 45;
    for (int s = 0; s < 9; ++s) numbers.slotDone[size_t(s)] = true;
    for (int k = 0; k < 5; ++k) place(Kind::Number, 420 + 150 * k, 200, 9);
    ASSERT_TRUE(stepUntil([a] { return a->flight.isGameOver; }, 4));
    stepFrames(2);
    // The layer is empty two frames after the end, so the refill that normally answers an empty
    // layer has stopped.
    EXPECT_EQ(a->itemLayer->getChildrenCount(), 0u) << "the sky is cleared and nothing new comes";
    // A tap during the fly-off must not disturb it; the checks that follow expect the same course
    // of events.
    tap({600, 300});
    stepSeconds(3.2f);
    EXPECT_FALSE(a->isPlaying());
    stepSeconds(1.9f);
    EXPECT_GT(planeAt().x, 900) << "flown off";
    // The ending comes after the plane has left, so it is waited for last, up to 6.6 seconds after
    // the tap.
    ASSERT_TRUE(stepUntil([a] { return a->isEnding(); }, 1.5f));
    EXPECT_EQ(a->itemLayer->getChildrenCount(), 0u);
}

TEST_F(AirplaneGame, MissingContentFolderStillFlies) {
    // The first number in the content folder's name follows this setting: the other tests use
    // game0_7_en, and this one gets game7_7_en. The scene is put in place directly, without
    // openGame().
    Selection::current().gameSubject = 7;
    stage::Stage::get().replaceScene(GameFactory::createScene(7));
    stepFrames(2);
    // Fetched after the scene change and two frames, so that it is the new game and not the one
    // opened by SetUp.
    GameAirplane* a = airplane();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gamePath, "game7_7_en/");
    startRunPastCountdown();
    driver().press(kFingerDown);
    driver().move(kFingerDown + Vec2{40, 40});
    stepSeconds(3);
    driver().release(kFingerDown + Vec2{40, 40});
    EXPECT_GT(a->flight.distance, 1500);
    // The selection is shared beyond this test, so it is put back to 0 for whatever runs next.
    Selection::current().gameSubject = 0;
}
