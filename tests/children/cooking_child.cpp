/*
 * Tells how far each pan cookie is baked by matching its sprite against picture names, and taps
 * the first one that is done. Every look takes nine frames, with or without a tap.
 */
#include "tests/children/cooking_child.h"

#include <cstdio>

#include "Classes/games/cooking/GameCooking.h"
#include "engine/scene/sprite.h"

namespace children {

// A null or fully transparent cookie gives -1, as does one showing none of the known pictures.
int stageShown(const stage::Sprite* cookie) {
    if (!cookie || cookie->getOpacity() == 0) return -1;
    for (int kind = 0; kind < CookieBatches::kKindCount; ++kind) {
        for (int stage = 0; stage < 4; ++stage) {
            char name[32];
            std::snprintf(name, sizeof name, "cookie%d-%d.png", kind, stage);
            if (stage::TestDriver::isShowing(cookie, name)) return stage;
        }
    }
    return -1;
}

float CookingChild::play(stage::TestDriver& driver) {
    constexpr int kLookEvery = 9;
    if (game_->isPlaying()) {
        for (stage::Sprite* cookie : game_->panCookies) {
            if (stageShown(cookie) == CookieBatches::kDone) {
                driver.tap(stage::TestDriver::worldCentre(cookie));
                // The tap itself runs one frame, so eight more are waited.
                return kFrameSeconds + wait(driver, kLookEvery - 1);
            }
        }
    }
    return wait(driver, kLookEvery);
}

}  // namespace children
