// The cooking game played headless: a scripted child who watches the pan through the scene graph
// and taps each cookie once it is golden wins every card; hand-timed cases show what taps on raw,
// burnt and done cookies do, the eaters' turns and voices, and the pan's turning and sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Classes/games/cooking/GameCooking.h"
#include "Classes/frame/GameFactory.h"
#include "Classes/shell/Selection.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/cooking_child.h"

using app_testing::GameFixture;
using stage::Sprite;
using stage::TestDriver;
using stage::Vec2;

using children::CookingChild;
using children::stageShown;

// Plays the cooking game through taps on the stage while reading the pan from its sprites. The
// fixture opens game 4 and passes the countdown; waitForCookie steps the clock until a cookie
// shows the wanted stage, tapCookie taps it, and the tests compare the sounds heard, the tags and
// the counts in batches. A cookie's tag holds its kind and stage together until a tap finishes it
// and sets kFinishedTag. Tests that call showGame again must fetch the game pointer afterwards,
// because a new game has taken the old one's place.
class CookingGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(4);
        startRunPastCountdown();
        ASSERT_NE(cooking(), nullptr);
    }
    GameCooking* cooking() const { return layer<GameCooking>(); }

    // The first pan cookie showing `stage`, waiting up to `seconds` for one.
    Sprite* waitForCookie(int stage, float seconds) {
        Sprite* found = nullptr;
        stepUntil([&] {
            for (Sprite* cookie : cooking()->panCookies) {
                if (stageShown(cookie) == stage) found = cookie;
            }
            return found != nullptr;
        }, seconds);
        return found;
    }
    // The centre is worked out at the moment of the tap, since the turning pan keeps moving the
    // cookies.
    void tapCookie(const Sprite* cookie) { tap(TestDriver::worldCentre(cookie)); }
};

TEST_F(CookingGame, AScriptedChildWhoServesEveryGoldenCookieWinsAllTenCardsForThreeSeeds) {
    for (int seed : {2021, 11, 64}) {
        // Seeded before the game is shown, so that the random choices of the new run follow from
        // the seed.
        stage::randomSeed(uint64_t(seed));
        showGame(4);
        startRun();
        GameCooking* g = cooking();
        CookingChild child(g);
        float played = 0;
        bool shot = false;
        const float kMaxSeconds = 400;
        while (played < kMaxSeconds && !g->isEnding()) {
            // The child reports the seconds each turn took, so the limit of 400 is on time played
            // and not on the number of turns.
            played += child.play(driver());
            if (seed == 2021 && !shot && played >= 14) {
                screenshot("cooking-play");
                shot = true;
            }
        }
        ASSERT_TRUE(g->isEnding()) << "seed " << seed << ": cards won " << g->batches.cardsWon;
        EXPECT_EQ(g->cards().count(), 10) << "seed " << seed;
        std::printf("seed %d: the scripted child won in %.1f s of play\n", seed, played);
    }
}

TEST_F(CookingGame, ABatchFliesInThePanTurnsWithItsSoundAndACookieBakesThroughItsStages) {
    // The fixture's own run may already have made these sounds, so both are counted as differences
    // from here.
    int whooshes = heardCount("sound/ui_base_5.mp3"), sizzles = heardCount("game0_4_en/game_cookie_1.mp3");
    showGame(4);
    startRun();
    GameCooking* g = cooking();
    EXPECT_FALSE(g->isPanTurning);
    ASSERT_TRUE(stepUntil([g] { return g->isPanTurning; }, 5)) << "the pan turns once the last cookie landed";
    EXPECT_EQ(heardCount("sound/ui_base_5.mp3") - whooshes, 3) << "one whoosh a cookie";
    stepFrames(2);
    EXPECT_EQ(heardCount("game0_4_en/game_cookie_1.mp3") - sizzles, 1);
    float rotation = g->panSprite->getRotation();
    stepSeconds(1);
    EXPECT_NEAR(g->panSprite->getRotation() - rotation, 30, 1);
    // Each cookie goes raw, baking, done and burnt, in that order.
    Sprite* cookie = g->panCookies[0];
    std::vector<int> seen;
    // At most 720 frames, 12 s at 60 frames a second. Only a change of stage is added, and
    // negative readings are skipped. Raw is missing from the expected list because the cookie has
    // left that stage when watching starts, over a second after the pan began to turn.
    for (int frame = 0; frame < 60 * 12 && (seen.empty() || seen.back() != CookieBatches::kBurnt); ++frame) {
        int stage = stageShown(cookie);
        if (stage >= 0 && (seen.empty() || seen.back() != stage)) seen.push_back(stage);
        stepFrames(1);
    }
    EXPECT_EQ(seen, (std::vector<int>{CookieBatches::kBaking, CookieBatches::kDone, CookieBatches::kBurnt}));
}

TEST_F(CookingGame, TapsOnRawCookiesOnlyTickAndABurntOneStaysTappableOnce) {
    showGame(4);
    startRun();
    GameCooking* g = cooking();
    int served = heardCount("sound/game_base_5.mp3");
    Sprite* raw = waitForCookie(CookieBatches::kRaw, 5);
    ASSERT_NE(raw, nullptr);
    tapCookie(raw);
    EXPECT_EQ(heardCount("sound/game_base_6.mp3"), 1);
    EXPECT_EQ(heardCount("sound/game_base_5.mp3"), served);
    EXPECT_GE(raw->getTag(), 0);

    Sprite* burnt = waitForCookie(CookieBatches::kBurnt, 15);
    ASSERT_NE(burnt, nullptr);
    // Gives the cookie time to fade out. It has left the live count by then, so reading
    // cookiesLive before the tap shows that the tap does not subtract it again.
    stepSeconds(0.6f);
    int live = g->batches.cookiesLive;
    EXPECT_EQ(burnt->getOpacity(), 0) << "faded out, still there";
    tapCookie(burnt);
    EXPECT_EQ(heardCount("game0_4_en/game_cookie_3.mp3"), 1);
    EXPECT_EQ(burnt->getTag(), CookieBatches::kFinishedTag);
    EXPECT_EQ(g->batches.cookiesLive, live) << "a burnt cookie was no longer live";
    stepSeconds(0.15f);
    tapCookie(burnt);
    EXPECT_EQ(heardCount("game0_4_en/game_cookie_3.mp3"), 1) << "only once";
}

// Whether the sparkle beside eater `eater` (0 at x 110, 1 at x 260, y 115) is shown.
bool eaterEffectShown(GameCooking* g, int eater) {
    // The sparkle is found by its exact position and z order 3, so moving it in the game means
    // changing these numbers too.
    const stage::Vec2 at{eater == 0 ? 110.f : 260.f, 115.f};
    for (stage::Node* child : g->getChildren())
        if (child->getPosition() == at && child->getLocalZOrder() == 3) return child->isVisible();
    // The recorded failure matters because false alone would satisfy a caller that expects a
    // hidden sparkle.
    ADD_FAILURE() << "no sparkle beside eater " << eater;
    return false;
}

TEST_F(CookingGame, DoneCookiesGoToTheEatersInTurnWhoEatAndTheFirstBatchHasNoVoices) {
    GameCooking* g = cooking();
    int before = heardCount("sound/game_base_5.mp3");
    std::vector<Vec2> mouths;
    for (int n = 0; n < 2; ++n) {
        Sprite* done = waitForCookie(CookieBatches::kDone, 15);
        ASSERT_NE(done, nullptr);
        // Read before the tap, which passes the turn to the other eater.
        int eater = g->batches.nextEater;
        tapCookie(done);
        EXPECT_EQ(heardCount("sound/game_base_5.mp3"), before + n + 1);
        stepSeconds(1.2f);
        Sprite* who = eater == 0 ? g->nuvikSprite : g->dobekSprite;
        EXPECT_NE(who->getActionByTag(GameCooking::kEatActionTag), nullptr) << "eater " << eater << " eats";
        EXPECT_FALSE(eaterEffectShown(g, eater)) << "eater " << eater << "'s sparkle hides while it eats";
        mouths.push_back(who->getPosition());
    }
    EXPECT_NE(mouths[0].x, mouths[1].x) << "the two eaters took turns";
    stepSeconds(1);
    EXPECT_EQ(heardCount("game0_4_en/game_cookie_6.mp3") + heardCount("game0_4_en/game_cookie_7.mp3"), 0);
}

TEST_F(CookingGame, ServingAWholeBatchWinsItsCardAndTheNextBatchBringsTheVoices) {
    GameCooking* g = cooking();
    // Read before serving, since the third golden cookie ends this batch and the next one takes
    // its place.
    int kind = g->batches.batchKind();
    for (int served = 0; served < 3;) {
        Sprite* done = waitForCookie(CookieBatches::kDone, 15);
        ASSERT_NE(done, nullptr) << "served " << served;
        tapCookie(done);
        ++served;
        stepSeconds(0.15f);
    }
    EXPECT_EQ(heardCount("game0_4_en/card_" + std::to_string(kind) + ".mp3"), 1);
    // The card's voice is heard at the last tap, but the card is counted only when its popup has
    // ended, hence the wait.
    ASSERT_TRUE(stepUntil([g] { return g->cards().count() == 1; }, 2));
    EXPECT_EQ(g->cards().won()[0].value, kind);
    EXPECT_FALSE(g->isPanTurning) << "a new batch is on its way";
    stepFrames(2);
    // The pan's sound stops on the first frame after the next batch began.
    EXPECT_FALSE(g->isPanSoundRecorded);
    // In the batch a tap started, each eater speaks once.
    for (int served = 0; served < 3;) {
        Sprite* done = waitForCookie(CookieBatches::kDone, 15);
        ASSERT_NE(done, nullptr);
        tapCookie(done);
        ++served;
        stepSeconds(0.15f);
    }
    // Three cookies shared in turn by two eaters give one of them two, yet each voice must be
    // heard once. The wait leaves time for the last cookie to be flown over and eaten.
    stepSeconds(1.5f);
    EXPECT_EQ(heardCount("game0_4_en/game_cookie_6.mp3"), 1);
    EXPECT_EQ(heardCount("game0_4_en/game_cookie_7.mp3"), 1);
}

TEST_F(CookingGame, OneTapServesTwoGoldenCookiesLyingOverEachOther) {
    GameCooking* g = cooking();
    // The pan's places are empty until the cookies are made, so both pointers are waited for.
    ASSERT_TRUE(stepUntil([g] { return g->panCookies[0] && g->panCookies[1]; }, 5));
    Sprite* first = g->panCookies[0];
    Sprite* second = g->panCookies[1];
    ASSERT_TRUE(first && second);
    // Both golden, the second pushed onto the first.
    for (Sprite* cookie : {first, second}) {
        // Stopping the actions holds the cookies still and keeps the baking from changing the
        // stage set next. The new tag keeps each cookie's kind and replaces just the stage.
        cookie->stopAllActions();
        cookie->setTag(CookieBatches::tagOf(CookieBatches::kindOf(cookie->getTag()), CookieBatches::kDone));
    }
    second->setPosition(first->getPosition());
    int served = heardCount("sound/game_base_5.mp3");
    tapCookie(first);
    EXPECT_EQ(heardCount("sound/game_base_5.mp3") - served, 2);
    EXPECT_EQ(first->getTag(), CookieBatches::kFinishedTag);
    EXPECT_EQ(second->getTag(), CookieBatches::kFinishedTag);
    EXPECT_EQ(g->batches.cookiesServed, 2);
}

TEST_F(CookingGame, MissingContentFolderStillCooks) {
    Selection::current().gameSubject = 7;
    stage::Stage::get().replaceScene(GameFactory::createScene(4));
    stepFrames(2);
    GameCooking* g = cooking();
    ASSERT_NE(g, nullptr);
    startRunPastCountdown();
    tap({704, 272});
    stepSeconds(12);
    EXPECT_GT(g->batches.cookiesLive + g->batches.cookiesServed, 0) << "batches still come";
    // The selection is shared state that outlives this scene, so subject 0 is put back for later
    // tests.
    Selection::current().gameSubject = 0;
}
