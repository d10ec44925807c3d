/*
 * Holds the car game's road full by rewriting its fixed set of obstacles in place, both the state
 * entries and the sprites that show them, instead of creating new ones. Positions are offsets from
 * the distance driven, so each refill lands around the car wherever it has got to. Popups and
 * bursts run on their own periods.
 */
#include "bench/scenes/car_workload.h"

#include "Classes/games/car/GameCar.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kRoadRefillFrames = 15;
constexpr int kFeverFrames = 300;
constexpr int kPopupFrames = 30;
constexpr int kBurstFrames = 6;
}  // namespace

void CarWorkload::prepareFrame(int frame) {
    if (frame % kRoadRefillFrames == 0) fillRoad();
    // Runs after fillRoad, which shares this frame (300 is a multiple of 15) and would turn the
    // star in obstacle 0 back into a letter.
    if (frame % kFeverFrames == 0) startFever();
    if (frame % kPopupFrames == 0) {
        stage::SpriteFrame* card = stage::Stage::get().assets()->sheets().frame("m.png");
        game_->showGetItemPopup(card, 12);
    }
    if (frame % kBurstFrames == 0) game_->showEffect({600.0f + float(frame % 60) * 4, 300});
}

void CarWorkload::fillRoad() {
    GameCar& c = *game_;
    c.letters.collectedTotal = 0;
    c.letters.slotDone.assign(c.letters.slotDone.size(), false);
    if (c.cards().count() >= c.cards().slotCount()) c.cards().forgetWonCards();
    for (int i = 0; i < GameCar::kObstacleCount; ++i) {
        bool low = i % 2 == 1;
        float sx = 150 + 50.0f * float(i);
        c.obstacleState[i] = {int(c.distance + sx), low ? 120 : 340, low ? GameCar::kObstacleBlockHit : GameCar::kObstacleLetter};
        stage::Sprite* sprite = c.obstacles[i];
        sprite->setSpriteFrame(low ? "hurdle3.png" : "b.png");
        sprite->setOpacity(255);
        // The user data must hold a non-null Sprite pointer; any_cast throws on another type.
        auto* shadow = std::any_cast<stage::Sprite*>(sprite->getUserData());
        shadow->setOpacity(low ? 255 : 0);
        shadow->setPositionY(130);
    }
    // Keep the halves from being laid out anew while the bench holds the road.
    c.obstacleState[GameCar::kObstacleCount / 2 - 1].x += 100000;
    // The loop above wrote x afresh, so this offset does not build up over refills.
    c.obstacleState[GameCar::kObstacleCount - 1].x += 100000;
}

void CarWorkload::startFever() {
    // A star at the car's feet: the car catches it on the next frame and its particles burst.
    GameCar& c = *game_;
    // Obstacle 0 is borrowed until the next refill; being even, it already has its shadow hidden.
    int i = 0;
    c.obstacleState[i] = {int(c.distance + GameCar::kCarX - 20), 150, GameCar::kObstacleStar};
    c.obstacles[i]->setSpriteFrame("item.png");
}

}  // namespace bench
