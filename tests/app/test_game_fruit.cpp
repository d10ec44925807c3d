// The fruit game played headless: a scripted child who watches the fruits fly up and taps the fruits
// (never the ball, drum or book among them) completes all ten kinds; a kind caught only in part
// comes back after the first ten waves; decoys, misses and the bottom edge behave as a child expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "Classes/games/fruit/GameFruit.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/fruit_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::Vec2;

using children::FruitChild;
using children::kFirstDecoy;
using children::pictureShown;

class FruitGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(6);
        startRun();
        ASSERT_NE(fruit(), nullptr);
    }

    GameFruit* fruit() const { return layer<GameFruit>(); }
    Node* fruitLayer() const { return findNamed(GameFruit::kFruitLayerName); }

    // Plays until the ending (or `maxSeconds`); the child skips what `skip` says. Returns the
    // seconds played and fills `kindsThrown` with the kind of each wave in order.
    float play(float maxSeconds, const std::function<bool(int)>& skip = {}, std::vector<int>* kindsThrown = nullptr) {
        FruitChild child(fruit(), skip);
        float played = 0;
        int lastWaveCount = -1;
        while (played < maxSeconds && !fruit()->isEnding()) {
            if (kindsThrown && fruit()->waves.fruitCounter / 9 != lastWaveCount && fruit()->waves.currentKindNumber() > 0) {
                lastWaveCount = fruit()->waves.fruitCounter / 9;
                kindsThrown->push_back(fruit()->waves.currentKindNumber());
            }
            played += child.play(driver());
        }
        return played;
    }

    int burstsAt(Vec2 point) const {
        int count = 0;
        for (Node* child : game()->getChildren())
            count += child->getLocalZOrder() == GameScene::kEffectZ && child->getPosition().distance(point) < 0.5f;
        return count;
    }

    // Steps until a sprite showing a picture the predicate accepts is up in the picture.
    Sprite* waitForUp(const std::function<bool(int)>& wanted, float seconds = 10) {
        Sprite* found = nullptr;
        stepUntil(
            [&] {
                for (Node* node : fruitLayer()->getChildren()) {
                    auto* sprite = static_cast<Sprite*>(node);
                    if (sprite->getPositionY() > 130 && sprite->getOpacity() == 255 && wanted(pictureShown(sprite))) {
                        found = sprite;
                        return true;
                    }
                }
                return false;
            },
            seconds);
        return found;
    }
};

TEST_F(FruitGame, AScriptedChildCompletesTenKindsAndReachesTheEndingForSeveralSeeds) {
    for (int seed : {4, 5, 6}) {
        stage::randomSeed(uint64_t(seed));
        showGame(6);
        startRun();
        float played = play(200);
        ASSERT_TRUE(fruit()->isEnding()) << "seed " << seed << ": no ending; kinds complete: " << fruit()->waves.completedKinds();
        EXPECT_EQ(fruit()->cards().count(), 10);
        // The cards are the run's ten kinds (numbered by their sounds), each once; a kind the child
        // missed comes later than its first wave.
        std::set<int> cards, kinds;
        for (const RewardCards::WonCard& card : fruit()->cards().won()) cards.insert(card.value);
        for (int i = 0; i < 10; ++i) kinds.insert(fruit()->kindDeck[i] - 1);
        EXPECT_EQ(cards, kinds);
        auto* row = dynamic_cast<stage::Menu*>(fruit()->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 10u);
        std::printf("seed %d: the scripted child filled the basket in %.1f s of play\n", seed, played);
    }
}

TEST_F(FruitGame, AKindCaughtOnlyInPartComesBackAfterTheFirstTenWaves) {
    int firstKind = fruit()->kindDeck[0];
    int letFall = 1;
    // The child lets one fruit of the first kind fall, the first time only.
    std::vector<int> kinds;
    play(
        260,
        [&](int picture) {
            if (picture != firstKind || letFall == 0 || fruit()->waves.fruitCounter >= 9) return false;
            --letFall;
            return true;
        },
        &kinds);
    ASSERT_TRUE(fruit()->isEnding());
    ASSERT_GE(kinds.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(kinds[i], fruit()->kindDeck[i]) << "wave " << i;
    // It is thrown again after the tenth wave, and its card is won then, after the others.
    EXPECT_NE(std::find(kinds.begin() + 10, kinds.end(), firstKind), kinds.end());
    ASSERT_EQ(fruit()->cards().count(), 10);
    EXPECT_NE(fruit()->cards().won()[size_t(0)].value, firstKind - 1);
}

TEST_F(FruitGame, ACaughtFruitFliesToTheBasketAndTheLastOfTheKindWinsItsCard) {
    int kind = fruit()->kindDeck[0];
    Sprite* flying = nullptr;
    Vec2 caughtAt;
    for (int caught = 0; caught < 3; ++caught) {
        Sprite* target = waitForUp([&](int picture) { return picture == kind; });
        ASSERT_NE(target, nullptr) << "fruit " << caught;
        Vec2 at = target->getPosition();
        tap(at);
        stepFrames(1);
        EXPECT_EQ(burstsAt(at), 1);
        EXPECT_EQ(target->getOpacity(), 0) << "the caught fruit stays in the tree";
        EXPECT_EQ(heardCount("game0_6_en/game_fruit_1.mp3"), caught + 1);
        // The last one's flight is followed: a copy of the fruit leaves the tree for the basket.
        for (stage::Node* child : fruit()->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && sprite != target && sprite->getPosition() == at && sprite->isFrameDisplayed(target->getSpriteFrame()))
                flying = sprite;
        }
        caughtAt = at;
        stepFrames(6);
    }
    ASSERT_NE(flying, nullptr) << "a copy of the caught fruit takes off";
    stepSeconds(0.6f);
    stage::Node* inBasket = findNamed(GameFruit::kBasketFruitName);
    ASSERT_NE(inBasket, nullptr);
    const Vec2 basket = fruit()->convertToNodeSpace(inBasket->convertToWorldSpace({0, 100}));
    EXPECT_GT(caughtAt.distance(basket), 100) << "the fruit was caught away from the basket";
    EXPECT_LT(flying->getPosition().distance(basket), 5) << "the copy flew into the basket";
    EXPECT_EQ(heardCount("game0_6_en/card_" + std::to_string(kind - 1) + ".mp3"), 1);
    // The fruit shows in the child's basket.
    EXPECT_GT(findNamed(GameFruit::kBasketFruitName)->getOpacity(), 0);
    stepSeconds(2.2f);
    ASSERT_EQ(fruit()->cards().count(), 1);
    EXPECT_EQ(fruit()->cards().won()[size_t(0)].value, kind - 1);
}

TEST_F(FruitGame, ADecoyShakesThePictureAndShowsACross) {
    Sprite* decoy = waitForUp([](int picture) { return picture >= kFirstDecoy; });
    ASSERT_NE(decoy, nullptr);
    tap(decoy->getPosition());
    stepFrames(2);
    EXPECT_EQ(heardCount("sound/game_base_6.mp3"), 1);
    EXPECT_NE(findNamed(GameFruit::kCrossName), nullptr);
    EXPECT_NE(fruit()->backgroundSprite->getPosition(), Vec2(0, 0));
    stepSeconds(1.2f);
    EXPECT_EQ(findNamed(GameFruit::kCrossName), nullptr);
    EXPECT_EQ(fruit()->backgroundSprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(decoy->getOpacity(), 0);
    EXPECT_EQ(fruit()->cards().count(), 0);
}

TEST_F(FruitGame, TapsOnNothingPlayTheMissSoundButTheBottomEdgeTakesNone) {
    stepSeconds(1);
    int misses = heardCount("sound/game_base_5.mp3");
    tap({512, 560});
    stepFrames(10);
    EXPECT_EQ(heardCount("sound/game_base_5.mp3"), misses + 1);
    EXPECT_EQ(burstsAt({512, 560}), 1);
    tap({512, 60});
    stepFrames(10);
    EXPECT_EQ(heardCount("sound/game_base_5.mp3"), misses + 1);
    EXPECT_EQ(burstsAt({512, 60}), 0);
}
