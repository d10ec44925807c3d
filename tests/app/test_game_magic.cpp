// The magic game played headless: a scripted child who looks at Mizzo's thought bubble, finds the
// drop carrying that wand and throws at it (a little ahead, as it floats left) wins every card;
// hand-placed drops show the hits, bursts and finds as a child sees and hears them.
#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/games/magic/GameMagic.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/magic_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::Vec2;

using children::MagicChild;

// Each test begins with the magic game open and its run under way past the countdown. The helpers
// reach into the live layer, so a test can read the rules' state, lay its own drops and compare
// both with what is drawn.
class MagicGame : public GameFixture {
protected:
    // The base fixture has to be set up before a game can be opened on it. If the last check
    // fails, gtest skips the test body, so no test works on a run that has not started.
    void SetUp() override {
        GameFixture::SetUp();
        openGame(9);
        startRunPastCountdown();
        ASSERT_TRUE(magic()->isStarted());
    }

    // Looks the layer up afresh on each call, because some tests show the game again and a kept
    // pointer would then belong to the earlier layer.
    GameMagic* magic() const { return layer<GameMagic>(); }

    std::string wandPictureOf(const Node* node) const { return children::wandPictureOf(driver(), node); }
    // Tells the look by which of the four pictures is drawn, independently of the look number kept
    // in the sprite's tag.
    std::string lookOfMizzo() const {
        return children::pictureOf(driver(), magic()->mizzoSprite, {"change1.png", "change2.png", "change3.png", "change4.png"});
    }
    Node* wantedDropOnScreen() const { return children::wantedDropOnScreen(driver(), magic()); }
    // Empties the sky and keeps new drops from coming while a test lays its own.
    void clearDrops() {
        // Both steps are needed: the first removes the drops already floating, the second puts the
        // next one off for longer than any test lasts.
        magic()->dropLayer->removeAllChildren();
        magic()->rules.dropTimer = 1e9f;
    }
    // Builds a drop at a chosen place with a chosen wand. The drop's own tag holds its kind and
    // the hits it has left, while the wand is the child with tag 0. Kinds count from 0 and
    // pictures from 1, so kind 4 shows wand5.png.
    Sprite* addDrop(int kind, Vec2 at) {
        Sprite* drop = Sprite::createWithFrameName("water_drop.png");
        drop->setTag(MagicRules::dropTag(kind));
        drop->setPosition(at);
        Sprite* wand = Sprite::createWithFrameName("wand" + std::to_string(kind + 1) + ".png");
        wand->setTag(0);
        drop->addChild(wand);
        magic()->dropLayer->addChild(drop);
        return drop;
    }
    // A throw at `at`, waited out until the ball has landed.
    void throwAt(Vec2 at) {
        tap(at);
        stepSeconds(0.45f);
    }
};

TEST_F(MagicGame, AScriptedChildFindsEveryWantedWandAndReachesTheEnding) {
    for (uint64_t seed : {2021u, 9u}) {
        // The first pass plays the run that SetUp opened; the second seeds the generator and shows
        // the game anew.
        if (seed != 2021u) {
            stage::randomSeed(seed);
            showGame(9);
            startRunPastCountdown();
        }
        // Taken inside the loop because showing the game again brings a new layer, and the child
        // must play on that one.
        GameMagic* m = magic();
        MagicChild child(m);
        bool shot = false;
        int frames = 0;
        // The limit is 300 seconds of play at 60 frames a second, 18000 frames, so a run that
        // cannot be won ends in a failure with its count of wands.
        for (; frames < 300 * 60 && !m->isEnding(); ++frames) {
            child.play(driver());
            // Takes one picture, at the first card won in the first run; the flag stops further
            // ones while the count stays at one.
            if (!shot && m->cards().count() == 1) {
                screenshot("magic-card");
                shot = true;
            }
        }
        ASSERT_TRUE(m->isEnding()) << "seed " << seed << ": no ending; wands found: " << m->rules.foundCount;
        EXPECT_EQ(m->cards().count(), 10);
        auto* row = dynamic_cast<stage::Menu*>(m->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 10u);
        std::printf("seed %llu: ten wands found in %.1f s of play\n", (unsigned long long)seed, frames / 60.0);
    }
}

TEST_F(MagicGame, DropsFloatInFromTheRightCarryingWandsAndMizzoWantsOneAfterFourSeconds) {
    // Starts over without SetUp's wait, so the seconds below count from the start of the run.
    showGame(9);
    startRun();
    stepSeconds(3.5f);
    EXPECT_FALSE(magic()->thinkSprite->isVisible()) << "nothing wanted yet";
    ASSERT_GT(magic()->dropLayer->getChildrenCount(), 1u);
    Node* first = magic()->dropLayer->getChildren().front();
    EXPECT_LT(first->getPositionX(), 1124) << "drops float to the left";
    EXPECT_NE(wandPictureOf(first->getChildByTag(0)), "");
    // Brings the run to 4.5 s, so the two looks at the bubble fall on either side of the 4 s mark.
    stepSeconds(1);
    EXPECT_TRUE(magic()->thinkSprite->isVisible()) << "the wanted wand shows in the bubble 4 s into the run";
    EXPECT_EQ(wandPictureOf(magic()->wantedWandSprite), "wand" + std::to_string(magic()->rules.wantedOrder[0] + 1) + ".png");
}

TEST_F(MagicGame, DropsFloatBelowTheCardSlotsAtEveryHeight) {
    clearDrops();
    stage::Node* slot = magic()->cards().layer()->getChildByTag(0);
    ASSERT_NE(slot, nullptr);
    const float slotBottom = slot->getBoundingBox().minY();
    // Each drop as it comes in, before it bobs (25 up at most).
    for (int k = 0; k < 60; ++k) magic()->makeDrop();
    ASSERT_EQ(magic()->dropLayer->getChildrenCount(), 60u);
    for (stage::Node* drop : magic()->dropLayer->getChildren()) {
        // Compares the drop's top edge, raised by the full bob: a top at 480 passes only if the
        // slots begin above 505.
        EXPECT_LT(drop->convertToWorldSpace({0, drop->getContentSize().height}).y + 25, slotBottom)
            << "a drop floats under the card slots";
    }
}

TEST_F(MagicGame, ADropTakesThreeHitsGrowingFainterAndABallThatMissesDoesNothing) {
    clearDrops();
    stepSeconds(1);
    // Read after the wait above, which gives the game time to want a wand.
    int wanted = magic()->rules.wantedKind;
    // The next kind along, wrapping from 9 to 0, so it cannot be the wanted one.
    Sprite* drop = addDrop((wanted + 1) % 10, {600, 400});
    tap({800, 250});
    // Two frames in, the ball is still on its way, so the throwing face can be seen.
    stepFrames(2);
    EXPECT_TRUE(magic()->faceSprite->isFrameDisplayed(stage::Stage::get().assets()->sheets().frame("face3")))
        << "the child's throwing face while the ball is thrown";
    stepSeconds(0.45f);
    EXPECT_TRUE(magic()->faceSprite->isFrameDisplayed(stage::Stage::get().assets()->sheets().frame("face0")))
        << "back to the resting face after the throw";
    EXPECT_EQ(drop->getOpacity(), 255) << "a miss";
    EXPECT_EQ(heardCount("sound/ui_base_5.mp3"), 1) << "the throw";
    throwAt({600, 400});
    // A hit takes 70 off the opacity: 255, then 185, then 115.
    EXPECT_EQ(drop->getOpacity(), 185);
    throwAt({600, 400});
    EXPECT_EQ(drop->getOpacity(), 115);
    // Two hits that leave the drop whole make this sound; the third has a sound of its own.
    EXPECT_EQ(heardCount("game0_9_en/game_magic_2.mp3"), 2);
    throwAt({600, 400});
    EXPECT_EQ(heardCount("game0_9_en/game_magic_3.mp3"), 1) << "the third hit bursts a wrong wand";
    EXPECT_EQ(magic()->cards().count(), 0);
    stepSeconds(0.5f);
    EXPECT_EQ(magic()->dropLayer->getChildrenCount(), 0u) << "the burst drop is gone";
}

TEST_F(MagicGame, BurstingTheWantedWandWinsItsCardAndMizzoChangesHisLookThenWantsTheNext) {
    clearDrops();
    stepSeconds(1);
    int wanted = magic()->rules.wantedKind;
    ASSERT_GE(wanted, 0);
    // The look is noted both as the tag and as the drawn picture, so a change in one without the
    // other fails.
    int look = magic()->mizzoSprite->getTag();
    std::string lookPicture = lookOfMizzo();
    addDrop(wanted, {600, 400});
    for (int k = 0; k < 3; ++k) throwAt({600, 400});
    EXPECT_EQ(heardCount("game0_9_en/game_magic_4.mp3"), 1);
    // Card sounds are numbered from 0 like the kinds, unlike the wand pictures, which count from
    // 1.
    EXPECT_EQ(heardCount("game0_9_en/card_" + std::to_string(wanted) + ".mp3"), 1);
    EXPECT_NE(lookOfMizzo(), lookPicture) << "Mizzo never keeps his look";
    EXPECT_NE(magic()->mizzoSprite->getTag(), look);
    EXPECT_FALSE(magic()->thinkSprite->isVisible());
    EXPECT_TRUE(findShowing("face1"));
    stepSeconds(2.2f);
    EXPECT_TRUE(magic()->thinkSprite->isVisible()) << "the next wand is wanted 2 s later";
    EXPECT_EQ(magic()->rules.wantedKind, magic()->rules.wantedOrder[1]);
    EXPECT_EQ(magic()->cards().count(), 1);
}

TEST_F(MagicGame, AfterTheTenthWandNoDropsComeNoBallIsThrownAndTheEndingFollows) {
    clearDrops();
    stepSeconds(1);
    // Skips ahead to the last find. The wanted kind must be set to the tenth in the order along
    // with the count, and the drop laid below must carry that same kind.
    magic()->rules.foundCount = 9;
    magic()->rules.wantedKind = magic()->rules.wantedOrder[9];
    addDrop(magic()->rules.wantedKind, {600, 400});
    // This drop is not thrown at; it shows that the end of the run clears untouched drops too.
    addDrop(0, {300, 300});
    for (int k = 0; k < 3; ++k) throwAt({600, 400});
    EXPECT_TRUE(magic()->isFinished);
    int throws = heardCount("sound/ui_base_5.mp3");
    tap({500, 300});
    stepSeconds(1);
    EXPECT_EQ(heardCount("sound/ui_base_5.mp3"), throws) << "no more throws";
    EXPECT_EQ(magic()->dropLayer->getChildrenCount(), 0u) << "every drop fades away";
    // Makes a drop due at once. Without this the sky would stay empty merely because clearDrops
    // put the timer off, and the check would prove nothing.
    magic()->rules.dropTimer = 0;
    stepSeconds(1);
    EXPECT_EQ(magic()->dropLayer->getChildrenCount(), 0u) << "and none comes";
    EXPECT_FALSE(magic()->isEnding());
    // About 2.5 s have passed since the third throw when the ending is still absent, and this wait
    // brings it to about 5 s, so the 4 s mark lies between the two checks.
    stepSeconds(2.5f);
    EXPECT_TRUE(magic()->isEnding()) << "4 s after the tenth wand";
}
