/*
 * Drives the cooking game from two sides: batches and popups are forced by setting its state and
 * calling its methods, while serving goes through queued touches, as real play would. A new batch
 * is launched before the tap is chosen, so the search sees the pan as it stands for the coming
 * frame.
 */
#include "bench/scenes/cooking_workload.h"

#include "Classes/games/cooking/GameCooking.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kBatchFrames = 180;
constexpr int kPopupFrames = 30;
constexpr int kTapFrames = 8;
constexpr int kBigBatch = CookieBatches::kSlotCount;
}  // namespace

void CookingWorkload::prepareFrame(int frame) {
    GameCooking& g = *game_;
    if (frame % kBatchFrames == 0) launchBigBatch();
    if (frame % kPopupFrames == 0) {
        if (g.cards().count() >= g.cards().slotCount()) g.cards().forgetWonCards();
        g.showGetItemPopup(stage::Stage::get().assets()->sheets().frame("2.png"), 2);
    }
    if (frame % kTapFrames == 0) tapAGoldenCookie();
}

void CookingWorkload::launchBigBatch() {
    GameCooking& g = *game_;
    // Far from the tenth card, six a batch, none of them live: a new batch of six flies in.
    g.batches.cardsWon = 0;
    // Both counts are cleared before makeCookies runs, so the batch starts from zero whatever the
    // last one left.
    g.batches.cookiesLive = g.batches.cookiesServed = 0;
    g.batches.batchSize = kBigBatch;
    g.isPanTurning = true;
    for (int k = 0; k < kBigBatch; ++k) g.makeCookies();
}

void CookingWorkload::tapAGoldenCookie() {
    for (stage::Sprite* cookie : game_->panCookies) {
        // Empty places on the pan are null, and the tag tells whether a tap would serve the
        // cookie. The first match ends the search, so one call taps at most once.
        if (!cookie || CookieBatches::tapOn(cookie->getTag()) != CookieBatches::Tap::Serve) continue;
        stage::Vec2 at = cookie->getParent()->convertToWorldSpace(cookie->getPosition());
        stage::Stage::get().queueTouch(stage::TouchPhase::Began, 0, at);
        stage::Stage::get().queueTouch(stage::TouchPhase::Ended, 0, at);
        return;
    }
}

}  // namespace bench
