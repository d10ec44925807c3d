/*
 * Reads the wand in the thought bubble as a picture name, looks for a drop whose wand has the same
 * name, and taps ahead of it. Nothing is remembered between calls, so each look starts afresh from
 * the screen.
 */
#include "tests/children/magic_child.h"

#include "Classes/games/magic/GameMagic.h"
#include "engine/scene/sprite.h"

namespace children {

using stage::Node;
using stage::Vec2;

// Asks the driver for all nodes showing each picture and looks for this one among them; the first
// match in list order wins.
std::string pictureOf(const stage::TestDriver& driver, const Node* node, const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures)
        for (Node* n : driver.findAllShowing(picture))
            if (n == node) return picture;
    return "";
}

std::string wandPictureOf(const stage::TestDriver& driver, const Node* node) {
    std::vector<std::string> wands;
    for (int k = 1; k <= 10; ++k) wands.push_back("wand" + std::to_string(k) + ".png");
    return pictureOf(driver, node, wands);
}

Node* wantedDropOnScreen(const stage::TestDriver& driver, const GameMagic* game) {
    if (!game->thinkSprite->isVisible()) return nullptr;
    std::string wanted = wandPictureOf(driver, game->wantedWandSprite);
    for (Node* drop : game->dropLayer->getChildren()) {
        // The drop's wand is its child with tag 0; a drop without one is passed over.
        Node* wand = drop->getChildByTag(0);
        Vec2 p = drop->getPosition();
        if (wand && wandPictureOf(driver, wand) == wanted && drop->getOpacity() > 0 && p.x > 300 && p.x < 980) return drop;
    }
    return nullptr;
}

float MagicChild::play(stage::TestDriver& driver) {
    Node* drop = game_->isPlaying() && game_->canThrow && !game_->isFinished ? wantedDropOnScreen(driver, game_) : nullptr;
    if (!drop) return wait(driver, 1);
    // Aim where the drop will be when the ball lands.
    Vec2 p = drop->getPosition();
    // The flight time grows with the distance from (250, 120). A drop at (650, 120) is 400 away,
    // so 0.3 + 0.12 = 0.42 seconds, in which it floats about 34 units; the tap goes to x 616.
    float flight = 0.3f + Vec2{250, 120}.distance(p) * 0.0003f;
    driver.tap({p.x - kDropSpeed * flight, p.y});
    // Only the tap's own frame passes; `canThrow` decides whether the next look may throw again.
    return kFrameSeconds;
}

}  // namespace children
