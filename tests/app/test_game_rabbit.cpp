// The rabbit game played headless: a scripted child who watches the holes through the scene graph
// taps every rabbit that stands fully out and wins; the waves' timing, misses and the field's edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Classes/frame/GameFactory.h"
#include "Classes/games/rabbit/GameRabbit.h"
#include "Classes/shell/Selection.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/rabbit_child.h"

using app_testing::GameFixture;
using stage::Sprite;
using stage::Vec2;

using children::RabbitChild;
using children::standsOut;
using children::rabbitMiddle;

// Each test starts in a running game 3 with the countdown behind it; tests that need a known start
// or seed open the game again themselves.
class RabbitGame : public GameFixture {
protected:
    // The last check is fatal, so a test body does not run with a null game layer.
    void SetUp() override {
        GameFixture::SetUp();
        openGame(3);
        startRunPastCountdown();
        ASSERT_NE(rabbit(), nullptr);
    }
    GameRabbit* rabbit() const { return layer<GameRabbit>(); }
};

// Plays whole games, one per seed, and asks for the ending and ten cards each time.
TEST_F(RabbitGame, AScriptedChildWhoTapsEveryRabbitOutWinsAllTenCardsForThreeSeeds) {
    for (int seed : {2021, 5, 77}) {
        // The seed must be set before the game is shown, so that whatever the new game draws
        // follows from it.
        stage::randomSeed(uint64_t(seed));
        showGame(3);
        startRun();
        GameRabbit* g = rabbit();
        RabbitChild child(g);
        // Adds up the play time that the child reports for each move; the loop gives up at 600 s
        // so that a game that cannot be won fails instead of hanging.
        float played = 0;
        bool shot = false;
        const float kMaxSeconds = 600;
        while (played < kMaxSeconds && !g->isEnding()) {
            played += child.play(driver());
            // One picture is enough: only the first seed takes it, at the first move that ends 9 s
            // or more into play.
            if (seed == 2021 && !shot && played >= 9) {
                screenshot("rabbit-play");
                shot = true;
            }
        }
        ASSERT_TRUE(g->isEnding()) << "seed " << seed << ": cards won " << g->waves.cardsWon();
        EXPECT_EQ(g->cards().count(), 10) << "seed " << seed;
        std::printf("seed %d: the scripted child won in %.1f s of play\n", seed, played);
    }
}

// Expects the starts at 4.0, 4.4 and 4.8 s, which is 0.4 s apart, each within 0.05 s or three
// frames.
TEST_F(RabbitGame, TheFirstWavesRabbitsStartFourSecondsInAnHalfASecondApart) {
    // The fixture's game is already past its countdown, so a new one is opened to measure from the
    // moment the run starts.
    showGame(3);
    startRun();
    GameRabbit* g = rabbit();
    ASSERT_TRUE(stepUntil([g] { return g->isStarted(); }, 2));
    std::vector<float> starts;
    std::vector<float> firstY;
    // The heights serve only as a mark for each rabbit: a value of 1e9 means its start has been
    // noted, so it is not counted again on later frames.
    for (Sprite* r : g->rabbits) firstY.push_back(r->getPositionY());
    // The frame number counts from 0, so a start seen after step 239 is noted as 240 / 60 = 4.0 s.
    // The search stops at three starts or after 6 s.
    for (int frame = 0; frame < 60 * 6 && starts.size() < 3; ++frame) {
        stepFrames(1);
        for (size_t i = 0; i < g->rabbits.size(); ++i) {
            if (g->rabbits[i]->getTag() != RabbitWaves::kWaiting && firstY[i] < 1e8f) {
                starts.push_back(float(frame + 1) / 60);
                firstY[i] = 1e9f;
            }
        }
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 4.0f, 0.05f);
    EXPECT_NEAR(starts[1], 4.4f, 0.05f);
    EXPECT_NEAR(starts[2], 4.8f, 0.05f);
}

TEST_F(RabbitGame, TapsOnRabbitsNotOutOnlySwingTheHammerAndTheFieldsEdgesAreOutside) {
    GameRabbit* g = rabbit();
    // A hole with no rabbit out: the hammer swings, nothing is hit.
    Sprite* down = g->rabbits[4];
    // The rabbit must not be standing out here, or the tap below could be a hit and the sound
    // counts would prove nothing.
    ASSERT_NE(down->getTag(), RabbitWaves::kOut);
    Vec2 at = rabbitMiddle(down) + Vec2{0, 100};
    tap(at);
    stepFrames(1);
    // The burst is an animation, so any of its ten pictures may be showing; all are tried, and one
    // within 1 unit of the tap is enough.
    bool burst = false;
    for (int k = 0; k < 10; ++k) {
        for (stage::Node* star : findAllShowing("effectStar" + std::to_string(k) + ".png")) burst |= star->getPosition().distance(at) < 1;
    }
    EXPECT_TRUE(burst) << "the star burst shows where the tap was";
    EXPECT_EQ(heardCount("game0_3_en/game_rabbit_4.mp3"), 1);
    EXPECT_EQ(heardCount("game0_3_en/game_rabbit_3.mp3"), 0);
    stepFrames(2);
    EXPECT_GT(g->kidSprite->getPositionY(), 0) << "the child figure swings in";
    stepSeconds(0.5f);
    EXPECT_LT(g->kidSprite->getPositionY(), -500) << "and goes away again";
    // One point near each side of the field: left, right, top and bottom. The taps are spaced out
    // because the game frame also refuses taps that follow each other too quickly.
    for (Vec2 edge : {Vec2{110, 300}, Vec2{900, 300}, Vec2{500, 470}, Vec2{500, 70}}) {
        tap(edge);
        stepSeconds(0.15f);
    }
    EXPECT_EQ(heardCount("game0_3_en/game_rabbit_4.mp3"), 1) << "the edges are outside the field";
}

TEST_F(RabbitGame, APeekingRabbitCannotBeHit) {
    GameRabbit* g = rabbit();
    // Gives the first rabbit in either of the two peeking states, or null while none peeks, so it
    // serves both as the wait condition and as the lookup.
    auto peeking = [g]() -> Sprite* {
        for (Sprite* r : g->rabbits)
            if (r->getTag() == RabbitWaves::kPeekedOnce || r->getTag() == RabbitWaves::kPeekedTwice) return r;
        return nullptr;
    };
    ASSERT_TRUE(stepUntil([&] { return peeking() != nullptr; }, 20)) << "no rabbit peeked";
    Sprite* peeker = peeking();
    // Kept from before the tap, since the rabbit's state must be the same after it.
    const int tag = peeker->getTag();
    tap(rabbitMiddle(peeker));
    stepFrames(1);
    EXPECT_EQ(heardCount("game0_3_en/game_rabbit_3.mp3"), 0) << "a peeking rabbit was hit";
    EXPECT_EQ(peeker->getTag(), tag);
    EXPECT_EQ(g->waves.cardsWon(), 0);
}

TEST_F(RabbitGame, HittingARabbitOutShowsItsHitPictureAndSendsItDown) {
    GameRabbit* g = rabbit();
    ASSERT_TRUE(stepUntil([g] {
        for (Sprite* r : g->rabbits) if (standsOut(r)) return true;
        return false;
    }, 12));
    Sprite* out = nullptr;
    for (Sprite* r : g->rabbits) if (standsOut(r)) out = r;
    // Read before the tap, because the hit sends the rabbit down and its final height is measured
    // from here.
    float standing = out->getPositionY();
    const Vec2 at = rabbitMiddle(out);
    tap(at);
    EXPECT_EQ(heardCount("game0_3_en/game_rabbit_3.mp3"), 1);
    // The flash is placed in the game layer's own space, so the tap point, which is in world
    // space, is converted before the two are compared.
    stage::Node* flash = findShowing(g->gamePath + "effect.png");
    ASSERT_NE(flash, nullptr) << "a flash where the rabbit was hit";
    EXPECT_LT(flash->getPosition().distance(g->convertToNodeSpace(at)), 1);
    char hitFrame[16];
    // The picture name is the wave's item in at least two digits: item 7 gives "07-2.png".
    std::snprintf(hitFrame, sizeof hitFrame, "%02d-2.png", g->waves.waveItem());
    EXPECT_TRUE(out->isFrameDisplayed(stage::Stage::get().assets()->sheets().frame(hitFrame)));
    stepSeconds(1.1f);
    EXPECT_NEAR(out->getPositionY(), standing - GameRabbit::kHiddenDepth, 1) << "back down its hole";
}

// The figures show that the face moves down by half the signed byte from 111: 20 gives 111 - 10 =
// 101, and -20 gives 111 + 10 = 121.
TEST_F(RabbitGame, TheFacesTrailingByteSeatsItOnTheChildFigure) {
    for (auto [offset, y] : {std::pair{0, 111.0f}, {20, 101.0f}, {-20, 121.0f}}) {
        // The face is written before the game opens, because the game seats it while it is being
        // built.
        writeFaceWithOffset(3, int8_t(offset));
        showGame(3);
        EXPECT_NEAR(rabbit()->faceSprite->getPositionY(), y, 0.01f) << "byte " << offset;
    }
}

TEST_F(RabbitGame, MissingContentFolderStillPlaysItsWaves) {
    // The subject is part of the folder name, so subject 7 with game 3 gives "game7_3_en/"; it has
    // to be set before the scene is created.
    Selection::current().gameSubject = 7;
    stage::Stage::get().replaceScene(GameFactory::createScene(3));
    stepFrames(2);
    GameRabbit* g = rabbit();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gamePath, "game7_3_en/");
    startRunPastCountdown();
    tap({500, 300});
    stepSeconds(10);
    EXPECT_GT(g->waves.rabbitCount, 0) << "rabbits still come and go";
    Selection::current().gameSubject = 0;
}
