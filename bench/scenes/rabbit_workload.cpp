/*
 * Three timers on the frame number keep the scene full: all rabbits restart every 90 frames, a
 * card popup shows every 30 and a tap is queued every 7. On frame 0 all three fire, the restart
 * first.
 */
#include "bench/scenes/rabbit_workload.h"

#include "Classes/games/rabbit/GameRabbit.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kRabbitsOutFrames = 90;
constexpr int kPopupFrames = 30;
constexpr int kTapFrames = 7;
}  // namespace

void RabbitWorkload::prepareFrame(int frame) {
    GameRabbit& g = *game_;
    if (frame % kRabbitsOutFrames == 0) bringEveryRabbitOut();
    if (frame % kPopupFrames == 0) {
        // Full slots are emptied before the popup, so the count starts over and the filling goes
        // on.
        if (g.cards().count() >= g.cards().slotCount()) g.cards().forgetWonCards();
        g.showGetItemPopup(stage::Stage::get().assets()->sheets().frame("04.png"), 3);
    }
    if (frame % kTapFrames == 0) {
        // A tap on the middle of one rabbit's place, going round the nine holes.
        stage::Sprite* rabbit = g.rabbits[size_t((frame / kTapFrames) % RabbitWaves::kHoleCount)];
        // Frame 0 taps rabbit 0, frame 56 rabbit 8, and frame 63 rabbit 0 again.
        stage::Vec2 at = rabbit->getPosition() + stage::Vec2{0, 100};
        stage::Stage::get().queueTouch(stage::TouchPhase::Began, 0, at);
        stage::Stage::get().queueTouch(stage::TouchPhase::Ended, 0, at);
    }
}

void RabbitWorkload::bringEveryRabbitOut() {
    GameRabbit& g = *game_;
    // Keep the game far from its last card, with waves of nine.
    g.waves.startGame();
    g.waves.rabbitsPerWave = g.waves.nextRabbitsPerWave = RabbitWaves::kHoleCount;
    for (int i = 0; i < RabbitWaves::kHoleCount; ++i) {
        stage::Sprite* rabbit = g.rabbits[size_t(i)];
        // Actions left running would go on changing the rabbit after the reset below.
        rabbit->stopAllActions();
        rabbit->setScale(1);
        // Three rabbits share a row: i = 5 gives row 1.
        rabbit->setPositionY(GameRabbit::kRowY[size_t(i / 3)] - GameRabbit::kHiddenDepth);
        rabbit->setTag(RabbitWaves::kPeekedTwice);
        g.nextRabbitAnimation(rabbit);
    }
}

}  // namespace bench
