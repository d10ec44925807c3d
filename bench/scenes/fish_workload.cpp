#include "bench/scenes/fish_workload.h"

#include "Classes/games/fish/GameFish.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kPopupFrames = 30;
constexpr int kBurstFrames = 6;
}  // namespace

void FishWorkload::prepareFrame(int frame) {
    GameFish& fish = *game_;
    // The first frame makes the fish bite at once; later ones keep it struggling.
    if (!fish.bite.isBiting) fish.bite.biteTimer = 0;
    else fish.bite.power = FishBite::kBitePower;
    if (frame % kPopupFrames == 0) {
        if (fish.cards().count() >= fish.cards().slotCount()) fish.cards().forgetWonCards();
        fish.showGetItemPopup(stage::Stage::get().assets()->sheets().frame("card_3.png"), 3);
    }
    if (frame % kBurstFrames == 0) fish.showEffect(fish.floatSprite->getPosition());
}

}  // namespace bench
