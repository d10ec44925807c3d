#include "bench/scenes/fruit_workload.h"

#include "Classes/games/fruit/GameFruit.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kWaveFrames = 150;
constexpr int kTapFrames = 20;
constexpr int kPopupFrames = 30;
}  // namespace

void FruitWaveWorkload::prepareFrame(int frame) {
    GameFruit& game = *game_;
    if (frame % kWaveFrames == 0) {
        // A fresh wave of the biggest size; the rules' bookkeeping starts a new block of nine.
        game.waves.targetsPerWave = game.waves.nextTargets = 6;
        game.waves.decoysPerWave = game.waves.nextDecoys = 3;
        game.waves.fruitCounter = 9;
        game.waves.currentKind = 1;
        game.waves.caught.fill(0);
        game.setFruit(false);
    }
    if (frame % kTapFrames == 10) {
        // Tap whatever is up: a fruit spins to the basket, a decoy shakes the picture.
        for (stage::Sprite* fruit : game.fruits) {
            if (fruit->getTag() == GameFruit::kTappedTag || fruit->getPositionY() < 150) continue;
            stage::Vec2 at = fruit->getPosition();
            stage::Stage::get().queueTouch(stage::TouchPhase::Began, 0, at);
            stage::Stage::get().queueTouch(stage::TouchPhase::Ended, 0, at);
            break;
        }
    }
    if (frame % kPopupFrames == 0) {
        if (game.cards().count() >= game.cards().slotCount()) game.cards().forgetWonCards();
        game.showGetItemPopup(stage::Stage::get().assets()->sheets().frame("03_1.png"), 2);
    }
}

}  // namespace bench
