// The car game played headless: a scripted child who reads the road through the scene graph wins
// it, and hand-laid stretches of road show each rule (letters, stars, skids, blocking hurdles,
// jumps, the end of the run).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "Classes/frame/GameFactory.h"
#include "Classes/shell/Selection.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/car_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::Vec2;

using children::CarChild;

namespace {
// Where the child taps: clear of every button.
constexpr Vec2 kTapPoint = CarChild::kTapPoint;
}  // namespace

// Steps a running car game and checks it against a road whose contents the test chooses. Most
// tests first clear the road, then place obstacles at screen positions and step until the car
// meets them. The state array decides what the car meets, while the sprite array carries what is
// drawn, so the helpers change both together. Expected times follow from the driving speed of 500
// units a second and from 60 frames a second. Taps, sounds and faces are then read back through
// the fixture.
class CarGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(0);
        startRunPastCountdown();
        ASSERT_TRUE(car()->isStarted());
    }

    // Empties the road and keeps the game from laying out new obstacles while a test lays its own.
    void clearRoad() {
        GameCar* c = car();
        for (int i = 0; i < GameCar::kObstacleCount; ++i) {
            // The obstacles go far ahead of the car, the last one of each half included. Reaching
            // that one is what makes the game lay out the other half, so nothing new appears while
            // a test runs.
            c->obstacleState[i] = {int(c->distance) + 100000000, -1000, GameCar::kObstacleNone};
            // The sprites may still stand on screen from the old layout, so they are hidden as
            // well.
            c->obstacles[i]->setOpacity(0);
        }
    }

    // Puts obstacle `i` of `type` at screen x `sx` and height `y`; `tag` is the letter slot or the
    // hurdle picture number.
    void place(int i, int type, float sx, int y, int tag = 0) {
        GameCar* c = car();
        // The last obstacle of each half triggers the next layout when the car reaches it, so
        // tests may not use these two. A failed assertion leaves only this helper, not the calling
        // test.
        ASSERT_NE(i, GameCar::kObstacleCount / 2 - 1);
        ASSERT_NE(i, GameCar::kObstacleCount - 1);
        // Positions are stored along the road, not on screen, and cut to whole units: at distance
        // 1200.5 a screen x of 300 becomes 1500.
        c->obstacleState[i] = {int(c->distance + sx), y, type};
        Sprite* sprite = c->obstacles[i];
        char frame[24];
        switch (type) {
            // The letter picture comes from the slot's letter, not from the slot number: a slot
            // holding letter 2 shows c.png.
            case GameCar::kObstacleLetter: std::snprintf(frame, sizeof frame, "%c.png", 'a' + c->letterOfSlot(tag)); break;
            case GameCar::kObstacleStar: std::snprintf(frame, sizeof frame, "item.png"); break;
            case GameCar::kObstacleSkid: std::snprintf(frame, sizeof frame, "hurdle1.png"); break;
            default: std::snprintf(frame, sizeof frame, "hurdle%d.png", tag); break;
        }
        sprite->setSpriteFrame(frame);
        // For letters the tag is the slot, which is also how the layout test reads back which slot
        // a sprite belongs to.
        sprite->setTag(tag);
        sprite->setOpacity(255);
        sprite->setPosition(sx, float(y));
    }

    int burstsAt(Vec2 point) const {
        int count = 0;
        for (Node* child : game()->getChildren()) {
            // A burst is told from other children by its z order and by lying within half a unit
            // of the point, so taps at different points are counted apart.
            if (child->getLocalZOrder() == GameScene::kEffectZ && child->getPosition().distance(point) < 0.5f) ++count;
        }
        return count;
    }
};

TEST_F(CarGame, AScriptedChildWinsAllTenCardsAndReachesTheEnding) {
    GameCar* c = car();
    CarChild child(c);
    bool shotDrive = false;
    const float kMaxSeconds = 400;
    int frames = 0;
    // Each turn counts as one frame, so the limit is 400 * 60 = 24000 frames.
    for (; frames < int(kMaxSeconds * 60) && !c->isEnding(); ++frames) {
        child.play(driver());
        // Ten seconds in, when the road is well under way.
        if (!shotDrive && frames > 600) {
            screenshot("car-drive");
            shotDrive = true;
        }
    }
    ASSERT_TRUE(c->isEnding()) << "no ending after " << kMaxSeconds << " s; cards won: " << c->cardsWon();
    EXPECT_EQ(c->cardsWon(), 10);
    EXPECT_EQ(c->cards().count(), 10);
    stage::Menu* row = dynamic_cast<stage::Menu*>(c->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildrenCount(), 10u);
    std::printf("scripted child won in %.1f s of play\n", frames / 60.0);
}

TEST_F(CarGame, ALetterOfAnotherSlotRestartsTheCountWithItself) {
    clearRoad();
    // Three letters of slot 0 at 300, 500 and 700, then one of slot 1 at 900; 2.2 s at 500 units a
    // second moves the road 1100, past them all.
    for (int k = 0; k < 3; ++k) place(k, GameCar::kObstacleLetter, 300 + 200 * k, 150, 0);
    place(3, GameCar::kObstacleLetter, 900, 150, 1);
    stepSeconds(2.2f);
    EXPECT_EQ(car()->letters.collectSlot, 1);
    // A card takes five letters. The three of slot 0 are forgotten and the letter of slot 1 counts
    // as the first, which leaves 4.
    EXPECT_EQ(car()->letters.collectLeft, 4);
    // The letter that breaks the row sounds like the others, hence four and not three.
    EXPECT_EQ(heardCount("sound/game_base_2.mp3"), 4);
    EXPECT_EQ(car()->cards().count(), 0);
}

TEST_F(CarGame, FiveLettersOfOneSlotWinItsCardWithTheHappyFace) {
    clearRoad();
    for (int k = 0; k < 5; ++k) place(k, GameCar::kObstacleLetter, 300 + 150 * k, 150, 0);
    // The last letter stands at 900, and 1.9 s moves the road 950.
    stepSeconds(1.9f);
    EXPECT_TRUE(car()->letters.isDone(0));
    EXPECT_EQ(heardCount("game0_0_en/card_" + std::to_string(car()->letterOfSlot(0)) + ".mp3"), 1);
    // The slot is done at once, but its card joins the row only after the popup, so the count
    // waits for it.
    stepSeconds(2.2f);
    ASSERT_EQ(car()->cards().count(), 1);
    EXPECT_EQ(car()->cards().won()[0].value, car()->letterOfSlot(0));
}

TEST_F(CarGame, AfterFiftyLettersOnlySlotsNotWonAreLaidOut) {
    GameCar* c = car();
    c->letters.spawnCount = 50;
    // Slot 4 is the only one left to win, so the letters laid out next show which slots are still
    // chosen.
    for (int s = 0; s < 10; ++s) c->letters.slotDone[size_t(s)] = s != 4;
    // Make the next half due now.
    c->groupToggle = false;
    // The last obstacle of the first half now lies at the car's distance. With groupToggle false
    // this makes the game lay out the second half on the next frame.
    c->obstacleState[GameCar::kObstacleCount / 2 - 1].x = int(c->distance);
    stepFrames(1);
    std::vector<int> slots;
    for (int i = GameCar::kObstacleCount / 2; i < GameCar::kObstacleCount; ++i) {
        // The half also holds stars and hurdles, so only the letters are kept, in road order.
        if (c->obstacleState[i].type == GameCar::kObstacleLetter) slots.push_back(c->obstacles[i]->getTag());
    }
    // Without this an empty half would let the loop below pass without checking a single letter.
    ASSERT_FALSE(slots.empty());
    // The slot not won comes first, five times, then the eleventh letter.
    for (size_t k = 0; k < slots.size(); ++k) EXPECT_EQ(slots[k], k < 5 ? 4 : 10) << "letter " << k;
}

TEST_F(CarGame, FeverFromAStarKicksABlockingHurdleAway) {
    clearRoad();
    place(0, GameCar::kObstacleStar, 250, 150);
    // Far enough behind the star that fever has begun when the car gets there.
    place(1, GameCar::kObstacleBlock, 1000, 120, 3);
    ASSERT_TRUE(stepUntil([this] { return car()->isFever; }, 1));
    EXPECT_EQ(heardCount("game0_0_en/game_car_5.mp3"), 1);
    EXPECT_FLOAT_EQ(car()->currentSpeed(), GameCar::kFeverSpeed);
    // The kick frees the state entry at once while the sprite is still flying, so the picture's
    // position is checked separately below.
    ASSERT_TRUE(stepUntil([this] { return car()->obstacleState[1].type == GameCar::kObstacleNone; }, 2));
    EXPECT_FALSE(car()->isStuck);
    EXPECT_EQ(heardCount("game0_0_en/game_car_6.mp3"), 1);
    stepSeconds(0.6f);
    EXPECT_GT(car()->obstacles[1]->getPositionX(), 1400) << "kicked off to the right";
    // Together with the 0.6 s above this is more than 5.6 s after the star, when fever must have
    // run out.
    stepSeconds(5);
    EXPECT_FALSE(car()->isFever);
}

TEST_F(CarGame, ASkidHurdleMetWhileSlidingIsIgnoredAndStays) {
    clearRoad();
    place(0, GameCar::kObstacleSkid, 250, 120);
    // The second skid is 200 units behind the first, so at 625 units a second the car meets it
    // about 0.3 s into the slide.
    place(1, GameCar::kObstacleSkid, 450, 120);
    ASSERT_TRUE(stepUntil([this] { return car()->isSliding; }, 1));
    EXPECT_FLOAT_EQ(car()->currentSpeed(), GameCar::kSlideSpeed);
    stepSeconds(1);
    EXPECT_TRUE(car()->isSliding);
    EXPECT_EQ(car()->obstacleState[1].type, GameCar::kObstacleSkid) << "the second skid stays on the road";
    // One sound for two skids: the second neither starts a new slide nor makes the first one
    // longer.
    EXPECT_EQ(heardCount("game0_0_en/game_car_4.mp3"), 1);
    stepSeconds(1);
    EXPECT_FALSE(car()->isSliding);
}

TEST_F(CarGame, RunningIntoABlockingHurdleStopsAndKnocksTheCarBack) {
    clearRoad();
    place(0, GameCar::kObstacleBlock, 250, 120, 2);
    ASSERT_TRUE(stepUntil([this] { return car()->isStuck; }, 1));
    // Read after the frame of the hit, when the first step of the knock-back, 20 units, has
    // already been taken.
    float distance = car()->distance;
    EXPECT_EQ(heardCount("game0_0_en/game_car_2.mp3"), 1);
    stepSeconds(0.3f);
    // 132 in all less the 20 already in the reading leaves 112 still to go.
    EXPECT_NEAR(car()->distance, distance - 132 + 20, 1) << "knocked back 132 in all (the first step came with the hit)";
    ASSERT_TRUE(stepUntil([this] { return !car()->isStuck; }, 2.5f));
    // The hurdle stays on the road but is marked as hit, so the car can drive on through it
    // without stopping again.
    EXPECT_EQ(car()->obstacleState[0].type, GameCar::kObstacleBlockHit);
}

TEST_F(CarGame, LandingOnABlockingHurdleFromAboveBumpsOverIt) {
    clearRoad();
    tap(kTapPoint);
    ASSERT_TRUE(car()->isJumping);
    stepSeconds(0.55f);
    // Placed only now, with the car in the air, so that the car comes down on it instead of
    // running into its side.
    place(0, GameCar::kObstacleBlock, 100, 120, 3);
    ASSERT_TRUE(stepUntil([this] { return car()->obstacleState[0].type == GameCar::kObstacleBlockHit; }, 0.5f));
    EXPECT_EQ(heardCount("game0_0_en/game_car_3.mp3"), 1);
    stepFrames(1);
    EXPECT_FALSE(car()->isStuck);
    // The height depends on the hurdle picture: for number 3 it is 140 + 60 = 200. The tolerance
    // allows for the frame that has passed since the bump.
    EXPECT_NEAR(car()->car->getPositionY(), 140 + 20 * 3, 12) << "put on top of the hurdle";
    stepSeconds(0.6f);
    EXPECT_NEAR(car()->car->getPositionY(), GameCar::kCarGroundY, 0.5f);
    EXPECT_FALSE(car()->isStuck);
}

TEST_F(CarGame, TapsInTheFirstArcSlideOrStuckStartNoJumpButStillBurstStars) {
    clearRoad();
    // Each later tap has a point of its own, so burstsAt cannot count a burst left by an earlier
    // one.
    const Vec2 second{700, 250};
    tap(kTapPoint);
    stepSeconds(0.2f);
    tap(second);
    EXPECT_EQ(heardCount("game0_0_en/game_car_1.mp3"), 1) << "no second jump in the first arc";
    EXPECT_EQ(burstsAt(second), 1);
    // Lets the jump finish, so that the car is on the road when the skid arrives. The jump sound
    // was heard once and must stay at one for the rest of the test.
    stepSeconds(1.5f);

    place(0, GameCar::kObstacleSkid, 250, 120);
    ASSERT_TRUE(stepUntil([this] { return car()->isSliding; }, 1));
    const Vec2 third{720, 260};
    tap(third);
    EXPECT_EQ(heardCount("game0_0_en/game_car_1.mp3"), 1) << "no jump while sliding";
    EXPECT_EQ(burstsAt(third), 1);
    // The slide has to be over before the hurdle is placed, or the next tap would test two states
    // at once.
    ASSERT_TRUE(stepUntil([this] { return !car()->isSliding; }, 2));

    place(1, GameCar::kObstacleBlock, 250, 120, 2);
    ASSERT_TRUE(stepUntil([this] { return car()->isStuck; }, 1));
    const Vec2 fourth{740, 270};
    tap(fourth);
    EXPECT_EQ(heardCount("game0_0_en/game_car_1.mp3"), 1) << "no jump while stuck";
    EXPECT_EQ(burstsAt(fourth), 1);
}

TEST_F(CarGame, TwoTapsTooCloseTogetherShowOneBurst) {
    clearRoad();
    // The points are 20 units apart, well over the half unit burstsAt accepts, so the two counts
    // cannot mix.
    const Vec2 first{500, 300}, second{520, 300};
    tap(first);
    stepFrames(2);
    tap(second);
    EXPECT_EQ(burstsAt(first), 1);
    EXPECT_EQ(burstsAt(second), 0) << "the second tap 0.05 s later is refused";
}

TEST_F(CarGame, TheTenthCardEndsTheRunWhileTheNinthPopupIsStillShown) {
    GameCar* c = car();
    clearRoad();
    // Eight cards already in their slots.
    for (int k = 0; k < 8; ++k) c->showGetItemPopup(stage::Stage::get().assets()->sheets().frame("a.png"), k);
    stepSeconds(2.1f);
    clearRoad();
    // Eight cards of five letters make 40, in step with the eight slots marked done below.
    c->letters.collectedTotal = 40;
    for (int s = 0; s < 8; ++s) c->letters.slotDone[size_t(s)] = true;
    c->letters.collectSlot = 8;
    // One letter is missing for slot 8, so the first letter placed completes the ninth card.
    c->letters.collectLeft = 1;
    place(0, GameCar::kObstacleLetter, 250, 150, 8);
    // The last of these stands at 730, 480 units behind the ninth card's letter. That is just
    // under a second of driving, less than a popup stays up.
    for (int k = 0; k < 5; ++k) place(1 + k, GameCar::kObstacleLetter, 330 + 100 * k, 150, 9);
    ASSERT_TRUE(stepUntil([c] { return c->isGameOver; }, 2));
    int popups = 0;
    for (Node* child : c->getChildren()) popups += child->getName() == RewardCards::kCardPopupName ? 1 : 0;
    EXPECT_EQ(popups, 2) << "the ninth card's popup is still up when the tenth ends the run";
    // The road is cleared from view as soon as the run is over, not when the car drives off.
    for (Sprite* obstacle : c->obstacles) EXPECT_EQ(obstacle->getOpacity(), 0);

    // Taps do nothing any more; 3 s later the car drives off; 3 s after that the ending.
    tap(kTapPoint);
    EXPECT_EQ(burstsAt(kTapPoint), 0);
    // The car leaves 3 s after the end of the run, so at 4 s it has been driving off for about one
    // second.
    stepSeconds(4);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_GT(c->car->getPositionX(), GameCar::kCarX + 400);
    // The ending is due about 6 s after the run, and 4 + 2.5 s leaves half a second to spare.
    ASSERT_TRUE(stepUntil([c] { return c->isEnding(); }, 2.5f));
    EXPECT_EQ(c->cards().count(), 10);
}

TEST_F(CarGame, HousesScrollPastOneAfterAnotherEachWithItsTwoPictures) {
    clearRoad();
    // The house on screen now (its centre inside the screen) and the picture it shows; -1 if none.
    auto houseOnScreen = [this](bool* second = nullptr) {
        for (int h : GameCar::kHouseNumbers) {
            for (bool two : {false, true}) {
                std::string frame = "1_" + std::to_string(h) + (two ? "_2" : "") + ".png";
                for (Node* node : findAllShowing(frame)) {
                    float x = stage::TestDriver::worldCentre(node).x;
                    // A house can be partly visible with its centre outside; asking for the centre
                    // between 0 and 1024 keeps a house at the edge from counting.
                    if (stage::TestDriver::isVisibleOnScreen(node) && x > 0 && x < 1024) {
                        if (second) *second = two;
                        return h;
                    }
                }
            }
        }
        return -1;
    };
    ASSERT_TRUE(stepUntil([&] { return houseOnScreen() >= 0; }, 8)) << "the first house never comes";
    int first = houseOnScreen();
    std::set<bool> pictures;
    // 90 frames are 1.5 s. The picture is read before each step and only while the same house is
    // there, so another house cannot fill the set.
    for (int frame = 0; frame < 90; ++frame) {
        bool second = false;
        if (houseOnScreen(&second) == first) pictures.insert(second);
        stepFrames(1);
    }
    EXPECT_EQ(pictures.size(), 2u) << "the house's two pictures take turns";
    // The gap between two houses gives -1, which must not be taken for a new house.
    ASSERT_TRUE(stepUntil([&] { int now = houseOnScreen(); return now >= 0 && now != first; }, 12))
        << "the next house is another one";
    EXPECT_FALSE(logged("house_0"));
}

TEST_F(CarGame, TheWorldMovesAtEachStatesSpeed) {
    // Units a second the road moves past the car, as the Part gives them, in each state.
    struct Case {
        const char* state;
        int type;  // what the car meets first (kObstacleNone: nothing)
        float speed;
    };
    const Case cases[] = {
        {"driving", GameCar::kObstacleNone, 500},
        {"sliding", GameCar::kObstacleSkid, 625},
        {"in fever", GameCar::kObstacleStar, 1125},
        {"stuck", GameCar::kObstacleBlock, 0},
    };
    for (const Case& c : cases) {
        clearRoad();
        // Stars are placed at 150 and hurdles at 120. The picture number 2 matters only to the
        // blocking hurdle.
        if (c.type != GameCar::kObstacleNone) place(0, c.type, 200, c.type == GameCar::kObstacleStar ? 150 : 120, 2);
        // A marker far ahead that nothing touches: a hurdle already hit.
        place(1, GameCar::kObstacleBlockHit, 3000, 120, 2);
        // 0.4 s at 500 units a second covers the 200 to the obstacle, so the car has met it before
        // measuring starts. The knock-back must be over as well, since the stuck case expects no
        // movement.
        stepSeconds(0.4f);
        float before = car()->obstacles[1]->getPositionX();
        stepSeconds(0.5f);
        float moved = before - car()->obstacles[1]->getPositionX();
        // Half a second of fever moves the marker about 562 units, and 562 / 0.5 is close to 1125.
        EXPECT_NEAR(moved / 0.5f, c.speed, 15) << c.state;
        // Fever lasts longest, so this wait lets any state run out before the next case.
        stepSeconds(5.5f);
    }
}

TEST_F(CarGame, TheRoadAndTheFarBackgroundScrollAtTheDrivesPaceAndAFifthOfIt) {
    clearRoad();
    GameCar* c = car();
    float road = c->road->getTextureRect().origin.x, far = c->farBack->getTextureRect().origin.x;
    stepSeconds(1);
    // The texture offset wraps at 2048: from 1900 to 352 is 352 + 2048 - 1900 = 500. This holds
    // only while less than one whole picture has gone by, as in the one second used here.
    auto scrolled = [](float from, float to) { return to >= from ? to - from : to + 2048 - from; };
    EXPECT_NEAR(scrolled(road, c->road->getTextureRect().origin.x), 500, 10) << "the road picture moves with the world";
    EXPECT_NEAR(scrolled(far, c->farBack->getTextureRect().origin.x), 100, 3) << "the far picture a fifth as fast";
}

TEST_F(CarGame, AJumpFromTheRoadRisesHighEnoughForTheHighLetters) {
    clearRoad();
    float top = 0;
    tap(kTapPoint);
    for (int frame = 0; frame < 60; ++frame) {
        // The highest point is taken from one reading per frame, so it can fall slightly short of
        // the true top; hence the tolerance of 4.
        top = std::max(top, car()->car->getPositionY());
        stepFrames(1);
    }
    EXPECT_NEAR(top, GameCar::kCarGroundY + 236, 4) << "the first arc is 236 high";
    EXPECT_NEAR(car()->car->getPositionY(), GameCar::kCarGroundY, 30) << "and comes down again";
}

TEST_F(CarGame, TheFaceShowsEachEventsExpressionAndGoesBackToRest) {
    // What the car meets, the face it shows then, and how long until the resting face is back.
    struct Case {
        const char* event;
        int type;
        const char* face;
        float backAfter;
    };
    const Case cases[] = {
        {"a star", GameCar::kObstacleStar, "face1", 5.2f},
        {"a skid hurdle", GameCar::kObstacleSkid, "face4", 1.8f},
        {"a blocking hurdle", GameCar::kObstacleBlock, "face2", 2.2f},
    };
    stage::SheetStore& sheets = stage::Stage::get().assets()->sheets();
    Sprite* face = car()->faceSprite;
    for (const Case& c : cases) {
        clearRoad();
        // A face left over from the case before would make the next check meaningless, so the test
        // stops here if it is not at rest.
        ASSERT_TRUE(face->isFrameDisplayed(sheets.frame("face0"))) << "at rest before " << c.event;
        place(0, c.type, 200, c.type == GameCar::kObstacleStar ? 150 : 120, 2);
        // 0.3 s moves the road 150 units, enough for the car to touch an obstacle placed at 200.
        stepSeconds(0.3f);
        EXPECT_TRUE(face->isFrameDisplayed(sheets.frame(c.face))) << c.event << " shows " << c.face;
        stepSeconds(c.backAfter);
        EXPECT_TRUE(face->isFrameDisplayed(sheets.frame("face0"))) << "back at rest after " << c.event;
        // A little extra time, so that the state behind the face has ended too before the road is
        // cleared.
        stepSeconds(0.5f);
    }
    // A card won: the happy face for a second.
    clearRoad();
    for (int k = 0; k < 5; ++k) place(k, GameCar::kObstacleLetter, 200 + 150 * k, 150, 0);
    ASSERT_TRUE(stepUntil([this] { return car()->letters.isDone(0); }, 3));
    EXPECT_TRUE(face->isFrameDisplayed(sheets.frame("face1")));
    stepSeconds(1.1f);
    EXPECT_TRUE(face->isFrameDisplayed(sheets.frame("face0")));
    // The face has its own height per expression, so going back to rest must restore the height
    // along with the picture.
    EXPECT_NEAR(face->getPositionY(), car()->faceY[0], 1e-3);
}

TEST_F(CarGame, TheRoadLaysOutLettersStarsAndHurdlesInItsMix) {
    // Of every 50 places: 31 letters, 3 skid hurdles, 7 blocking hurdles, 9 stars.
    std::map<std::string, int> seen;
    const int runs = 500;
    for (int run = 0; run < runs; ++run) {
        // Each call lays the road out afresh, so one game gives 500 independent looks at its first
        // half.
        car()->initGame();
        // The kind is read from the sprite's name; a kind that never appears counts as 0 below.
        for (int i = 0; i < GameCar::kObstacleCount / 2; ++i) ++seen[car()->obstacles[i]->getName()];
    }
    const std::pair<const char*, double> mix[] = {{"letter", 31}, {"skid", 3}, {"block", 7}, {"star", 9}};
    for (const auto& [kind, of50] : mix) {
        // Ten places a run make 5000 in all, so letters are expected at 31 / 50 = 0.62 of them.
        // The 10 is half of kObstacleCount and has to change with it.
        EXPECT_NEAR(seen[kind] / double(runs * 10), of50 / 50, 0.012) << kind;
    }
}

TEST_F(CarGame, MissingContentFolderStillPlaysWithEmptyCaptionsAndNoFace) {
    // Subject 7 has no content folder at all.
    Selection::current().gameSubject = 7;
    stage::Stage::get().replaceScene(GameFactory::createScene(0));
    stepFrames(2);
    GameCar* c = car();
    ASSERT_NE(c, nullptr);
    // The path joins subject and game number, so subject 7 and game 0 give game7_0_en/.
    EXPECT_EQ(c->gamePath, "game7_0_en/");
    EXPECT_TRUE(c->opText.empty());
    EXPECT_FALSE(c->opFace.hasFace());
    startRunPastCountdown();
    tap(kTapPoint);
    stepSeconds(3);
    EXPECT_GT(c->distance, GameCar::kStartDistance);
    // The selection is shared, so the subject is put back for whatever runs next.
    Selection::current().gameSubject = 0;
}
