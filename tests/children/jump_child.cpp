/*
 * Follows the character's height from frame to frame, picks a cloud at each landing and steers
 * towards it with one held finger. The target stays until the next landing, while the finger is
 * reconsidered as the character drifts.
 */
#include "tests/children/jump_child.h"

#include <algorithm>
#include <cmath>

#include "Classes/games/jump/GameJump.h"
#include "engine/scene/sprite.h"

namespace children {

using stage::Node;
using stage::Vec2;

float JumpChild::play(stage::TestDriver& driver) {
    // The character walks in by itself; the child watches from when it bounces.
    if (game_->isReady && !game_->isGameOver) look(driver);
    return wait(driver, 1);
}

void JumpChild::end(stage::TestDriver& driver) {
    if (held_ != 0) driver.release({512, kFingerY});
    held_ = 0;
}

void JumpChild::look(stage::TestDriver& driver) {
    Node* jumper = game_->jumperBox;
    Vec2 at = jumper->getPosition();
    // A landing is where the character stops coming down.
    if (at.y > lastY_ && falling_) chooseTarget(lastY_);
    falling_ = at.y < lastY_;
    lastY_ = at.y;
    // After a press or release the finger rests for about nine frames. Landings are still noticed
    // meanwhile, because they are checked above.
    if (sinceChange_ < 0.15f) {
        sinceChange_ += kFrameSeconds;
        return;
    }
    int want = 0;
    // Within 18 units of the target no finger is wanted, which stops left and right from
    // alternating above the cloud.
    if (hasTarget_ && std::fabs(targetX_ - at.x) > 18) want = targetX_ > at.x ? 1 : -1;
    if (want == held_) return;
    // Changing sides takes two steps: the finger is lifted first, and the other side is pressed
    // after the pause.
    if (held_ != 0) driver.release({512, kFingerY});
    else if (want != 0) driver.press(Vec2{std::clamp(at.x + float(want) * 150.f, 10.f, 1014.f), kFingerY});
    held_ = held_ != 0 ? 0 : want;
    sinceChange_ = 0;
}

// Picks the cloud with the lowest score, sideways distance plus height; with none in reach there
// is no target and the finger is lifted.
void JumpChild::chooseTarget(float landedY) {
    hasTarget_ = false;
    float bestScore = 1e9f;
    for (Node* cloud : game_->platformLayer->getChildren()) {
        Vec2 c = cloud->getPosition();
        if (c.y < landedY + 25 || c.y > landedY + 170) continue;
        float score = std::fabs(c.x - game_->jumperBox->getPositionX()) + (c.y - landedY);
        // An item on the cloud outweighs distance: 200 aside and 100 up scores 300 - 300 = 0,
        // beating a bare cloud at 50 + 100 = 150.
        for (Node* item : game_->itemLayer->getChildren())
            if (item->getPosition().distance(c) < 5) score -= 300;
        if (score < bestScore) {
            bestScore = score;
            targetX_ = c.x;
            hasTarget_ = true;
        }
    }
}

}  // namespace children
