/*
 * Goes through the fruit layer in child order and taps the first fruit in sight not yet dealt
 * with. The set of tapped nodes carries over from look to look, and a node leaves it once it is
 * out of sight.
 */
#include "tests/children/fruit_child.h"

#include <cstdio>

#include "Classes/games/fruit/GameFruit.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace children {

using stage::Node;
using stage::Sprite;

// Tries the names "01.png" to "17.png" in turn and compares frames, not node names.
int pictureShown(const Sprite* sprite) {
    stage::Assets* assets = stage::Stage::get().assets();
    for (int picture = 1; picture <= 17; ++picture) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.png", picture);
        if (stage::SpriteFrame* frame = assets->sheets().frame(name); frame && sprite->isFrameDisplayed(frame)) return picture;
    }
    return 0;
}

FruitChild::FruitChild(GameFruit* game, std::function<bool(int picture)> skip)
    : game_(game), fruits_(findNamed(game, GameFruit::kFruitLayerName)), skip_(std::move(skip)) {}

float FruitChild::play(stage::TestDriver& driver) {
    if (Sprite* target = game_->isPlaying() ? fruitToTap() : nullptr) {
        driver.tap(target->getPosition());
        return kFrameSeconds + wait(driver, 9);
    }
    return wait(driver, 3);
}

// The fruit returned is already marked as tapped, so a caller that does not tap it gets it again
// only after it has left the sight range.
Sprite* FruitChild::fruitToTap() {
    for (Node* node : fruits_->getChildren()) {
        auto* fruit = static_cast<Sprite*>(node);
        bool inSight = fruit->getOpacity() == 255 && fruit->getPositionY() > 150 && fruit->getPositionY() < 600;
        if (!inSight) {
            // Forgetting the node here lets it be tapped again if it comes back into sight.
            tapped_.erase(fruit);
            continue;
        }
        int picture = pictureShown(fruit);
        if (picture == 0 || picture >= kFirstDecoy || tapped_.count(fruit)) continue;
        // Marked before `skip` is asked, so a fruit let fall is asked about once, not at every
        // look.
        tapped_.insert(fruit);
        if (skip_ && skip_(picture)) continue;
        return fruit;
    }
    return nullptr;
}

}  // namespace children
