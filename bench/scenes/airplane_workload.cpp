/*
 * Keys the airplane game's load to the frame number, using one period each for relaying the sky,
 * adding a booster, showing a card popup and firing a burst. Frame 0 is a multiple of every
 * period, so the first call does all four. The stage is stepped by the caller afterwards.
 */
#include "bench/scenes/airplane_workload.h"

#include "Classes/games/airplane/GameAirplane.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kSkyRefillFrames = 60;
constexpr int kBoostFrames = 300;
constexpr int kPopupFrames = 30;
constexpr int kBurstFrames = 6;
constexpr int kSkyItems = 20;
constexpr stage::Vec2 kSafeMiddle{300, 300};
}  // namespace

void AirplaneWorkload::prepareFrame(int frame) {
    if (frame % kSkyRefillFrames == 0) fillSky();
    // Has to come after fillSky: 300 is a multiple of 60, so both run on this frame and the refill
    // would remove the booster.
    if (frame % kBoostFrames == 0) startBoost();
    if (frame % kPopupFrames == 0) {
        if (game_->cards().count() >= game_->cards().slotCount()) game_->cards().forgetWonCards();
        game_->showGetItemPopup(stage::Stage::get().assets()->sheets().frame("03_1.png"), 2);
    }
    if (frame % kBurstFrames == 0) game_->showEffect({600.0f + float(frame % 60) * 4, 300});
}

void AirplaneWorkload::fillSky() {
    GameAirplane& a = *game_;
    a.planeBox->setPosition(kSafeMiddle);
    a.flight.numbers.startRun();
    a.itemLayer->removeAllChildren();
    for (int i = 0; i < kSkyItems; ++i) {
        // The cloud test comes first, so i = 0 is a cloud; 7 and 14 are boosters, and thirteen of
        // the twenty are numbers.
        AirplaneFlight::ItemKind kind = i % 4 == 0   ? AirplaneFlight::ItemKind::StormCloud
                                        : i % 7 == 0 ? AirplaneFlight::ItemKind::Booster
                                                     : AirplaneFlight::ItemKind::Number;
        float x = a.flight.distance + 350 + 55.0f * float(i);
        a.addItem({kind, i % AirplaneFlight::kSlotCount, {x, i % 2 ? AirplaneFlight::kHighY : AirplaneFlight::kLowY}});
    }
}

void AirplaneWorkload::startBoost() {
    // A booster in the middle of the plane: caught on the next frame, its flame and fast exhaust follow.
    GameAirplane& a = *game_;
    a.addItem({AirplaneFlight::ItemKind::Booster, 0, {a.flight.distance + kSafeMiddle.x, kSafeMiddle.y}});
}

}  // namespace bench
