/*
 * Checks each rabbit's picture, height and scale, and taps the first that stands out. A look lasts
 * nine frames either way.
 */
#include "tests/children/rabbit_child.h"

#include <cmath>
#include <cstdio>

#include "Classes/games/rabbit/GameRabbit.h"
#include "engine/scene/sprite.h"

namespace children {

bool standsOut(const stage::Sprite* rabbit) {
    for (int item = 1; item <= 10; ++item) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d-1.png", item);
        if (!stage::TestDriver::isShowing(rabbit, name)) continue;
        // The height must be within one unit of a row's, so a rabbit on its way up or down is left
        // alone, as is one squashed to half its height or less.
        for (float y : GameRabbit::kRowY) {
            if (std::abs(rabbit->getPositionY() - y) < 1 && rabbit->getScaleY() > 0.5f) return true;
        }
    }
    return false;
}

// The tap point lies 100 units above the sprite's position.
stage::Vec2 rabbitMiddle(const stage::Sprite* rabbit) { return rabbit->getPosition() + stage::Vec2{0, 100}; }

float RabbitChild::play(stage::TestDriver& driver) {
    constexpr int kLookEvery = 9;
    if (game_->isPlaying()) {
        for (stage::Sprite* r : game_->rabbits) {
            if (standsOut(r)) {
                driver.tap(rabbitMiddle(r));
                return kFrameSeconds + wait(driver, kLookEvery - 1);
            }
        }
    }
    return wait(driver, kLookEvery);
}

}  // namespace children
