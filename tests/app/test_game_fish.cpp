// The fish game played headless: a scripted child who watches the float and taps the fish when one
// bites wins all ten cards; single casts show the bar, the escape, a miss and the sounds.
#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/games/fish/GameFish.h"
#include "Classes/ui/LayerLine.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/fish_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::Vec2;

using children::FishChild;
using children::middleOf;
using children::showsAFish;
using children::showsFrame;

class FishGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(2);
        // The play runs under the countdown: the first bite comes 5 to 6 s after the start.
        startRun();
        ASSERT_NE(fish(), nullptr);
        ASSERT_TRUE(fish()->isStarted());
        floatSprite_ = dynamic_cast<Sprite*>(findNamed(GameFish::kFloatName));
        ASSERT_NE(floatSprite_, nullptr);
    }

    GameFish* fish() const { return layer<GameFish>(); }

    // Steps until a fish shows on the water; false when none came within `seconds`.
    bool waitForBite(float seconds = 8) {
        return stepUntil([this] { return showsAFish(floatSprite_) && floatSprite_->getOpacity() == 255; }, seconds);
    }
    void tapFish() { tap(middleOf(floatSprite_)); }

    int burstsAt(Vec2 point) const {
        int count = 0;
        for (Node* child : game()->getChildren())
            count += child->getLocalZOrder() == GameScene::kEffectZ && child->getPosition().distance(point) < 0.5f;
        return count;
    }

    Sprite* floatSprite_ = nullptr;
};

TEST_F(FishGame, AScriptedChildCatchesTenFishAndReachesTheEndingForSeveralSeeds) {
    for (int seed : {1, 2, 3}) {
        stage::randomSeed(uint64_t(seed));
        showGame(2);
        startRun();
        FishChild child(fish());
        const float kMaxSeconds = 150;
        float played = 0;
        bool shotBite = false;
        while (played < kMaxSeconds && !fish()->isEnding()) {
            bool biting = fish()->isPlaying() && child.seesAFish();
            if (!shotBite && biting && seed == 1 && fish()->bite.caught == 2 && fish()->bite.power < 7) {
                screenshot("fish-bite");
                shotBite = true;
            }
            int caught = fish()->bite.caught;
            played += child.play(driver());
            // The card of the third fish, growing over its turning light.
            if (seed == 1 && caught == 2 && fish()->bite.caught == 3) screenshot("fish-card");
        }
        ASSERT_TRUE(fish()->isEnding()) << "seed " << seed << ": no ending after " << kMaxSeconds << " s; caught "
                                      << fish()->bite.caught;
        ASSERT_EQ(fish()->cards().count(), 10);
        // Every card is a different fish kind, in the order they were caught.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(fish()->cards().won()[size_t(i)].value, fish()->fishOrder[i]) << "card " << i;
        auto* row = dynamic_cast<stage::Menu*>(fish()->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 10u);
        std::printf("seed %d: the scripted child caught ten fish in %.1f s of play\n", seed, played);
    }
}

TEST_F(FishGame, ABiteShowsTheBarAtSixtyAndThreeQuickTapsLandTheFish) {
    ASSERT_TRUE(waitForBite());
    EXPECT_TRUE(findNamed(GameFish::kLineName)->isVisible());
    // The line runs from the rod down to the fish.
    auto* line = dynamic_cast<LayerLine*>(findNamed(GameFish::kLineName));
    EXPECT_NEAR(line->end.x, floatSprite_->getPositionX(), 30);
    EXPECT_GT(line->start.y, 400);
    auto* bar = dynamic_cast<stage::ProgressBar*>(findNamed(GameFish::kPowerBarName));
    EXPECT_NEAR(bar->getPercentage(), 60, 1);
    stepSeconds(0.35f);
    EXPECT_GT(fish()->barFrame->getOpacity(), 150);
    EXPECT_TRUE(showsFrame(fish()->nuvikSprite, "fishing_nuvik2.png"));
    EXPECT_TRUE(showsFrame(static_cast<Sprite*>(fish()->faceSprite), "face4"));

    int pullsBefore = heardCount("sound/game_base_5.mp3");
    for (int t = 0; t < 3; ++t) {
        tapFish();
        stepSeconds(0.1f);
    }
    EXPECT_EQ(heardCount("sound/game_base_5.mp3") - pullsBefore, 3);
    EXPECT_EQ(heardCount("sound/game_base_7.mp3"), 1);
    EXPECT_EQ(heardCount("game0_2_en/card_" + std::to_string(fish()->fishOrder[0]) + ".mp3"), 1);
    EXPECT_EQ(fish()->bite.caught, 1);
    EXPECT_FALSE(findNamed(GameFish::kLineName)->isVisible());
    EXPECT_TRUE(showsFrame(fish()->nuvikSprite, "fishing_nuvik3.png"));
    EXPECT_TRUE(showsFrame(static_cast<Sprite*>(fish()->faceSprite), "face1"));
    stepSeconds(2.2f);
    EXPECT_EQ(fish()->cards().count(), 1);
    // The next cast: the float is back on the water.
    EXPECT_TRUE(showsFrame(floatSprite_, "fishing_float.png"));
    EXPECT_TRUE(findNamed(GameFish::kLineName)->isVisible());
}

TEST_F(FishGame, WithoutTapsTheFishEscapesAndTheNextCastComes) {
    ASSERT_TRUE(waitForBite());
    stepSeconds(1.0f);
    EXPECT_EQ(heardCount("sound/game_base_6.mp3"), 0);
    // The bite sound comes again while the fish struggles.
    stepSeconds(1.3f);
    EXPECT_EQ(heardCount("game0_2_en/game_fishing_2.mp3"), 2);
    stepSeconds(0.7f);
    EXPECT_EQ(heardCount("sound/game_base_6.mp3"), 1) << "the fish did not escape after about 2.9 s";
    EXPECT_EQ(fish()->bite.caught, 0);
    EXPECT_FALSE(findNamed(GameFish::kLineName)->isVisible());
    EXPECT_TRUE(showsFrame(static_cast<Sprite*>(fish()->faceSprite), "face2"));
    // A decided cast takes no taps.
    Vec2 at = middleOf(floatSprite_);
    tap(at);
    stepFrames(1);
    EXPECT_EQ(burstsAt(at), 0);
    stepSeconds(1.6f);
    EXPECT_TRUE(showsFrame(floatSprite_, "fishing_float.png"));
    EXPECT_EQ(floatSprite_->getOpacity(), 255);
    EXPECT_EQ(fish()->cards().count(), 0);
}

TEST_F(FishGame, ATapOnTheIdleFloatIsAMissAndATapBesideItIsNotTaken) {
    stepSeconds(0.2f);
    Vec2 beside = middleOf(floatSprite_) + Vec2{0, 150};
    tap(beside);
    stepFrames(1);
    EXPECT_EQ(burstsAt(beside), 0);
    EXPECT_EQ(heardCount("sound/game_base_6.mp3"), 0);

    stepSeconds(0.2f);
    Vec2 onFloat = middleOf(floatSprite_);
    tap(onFloat);
    stepFrames(1);
    EXPECT_EQ(burstsAt(onFloat), 1);
    EXPECT_EQ(heardCount("sound/game_base_6.mp3"), 1);
    EXPECT_TRUE(showsFrame(static_cast<Sprite*>(fish()->faceSprite), "face3"));
    EXPECT_FLOAT_EQ(fish()->whaleSprite->getRotation(), 5);
    stepSeconds(0.6f);
    EXPECT_TRUE(showsFrame(static_cast<Sprite*>(fish()->faceSprite), "face0"));
    EXPECT_FLOAT_EQ(fish()->whaleSprite->getRotation(), 0);
    EXPECT_FALSE(fish()->bite.isBiting);
    EXPECT_EQ(fish()->cards().count(), 0);
}

TEST_F(FishGame, AfterTheTenthCatchTheCheeringIsLongerAndNoFishBitesAgain) {
    fish()->bite.caught = 9;
    ASSERT_TRUE(waitForBite());
    while (fish()->bite.caught < 10) {
        tapFish();
        stepSeconds(0.12f);
    }
    EXPECT_FALSE(fish()->isPlaying());
    // Ten sways of 0.4 s: still cheering after 3.5 s (four would be over by 1.6 s).
    stepSeconds(3.5f);
    EXPECT_GT(fish()->faceSprite->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(fish()->isEnding());
    stepSeconds(0.7f);
    EXPECT_TRUE(fish()->isEnding());
    EXPECT_FALSE(showsAFish(floatSprite_) && floatSprite_->getOpacity() > 0);
    // The run's looping sea sound started once and was only stopped by the ending.
    const stage::HeardSound* sea = lastHeard("game0_2_en/game_fishing_1.mp3");
    ASSERT_NE(sea, nullptr);
    EXPECT_TRUE(sea->loop);
    EXPECT_EQ(heardCount("game0_2_en/game_fishing_1.mp3"), 1);
}
