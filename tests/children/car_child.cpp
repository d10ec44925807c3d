/*
 * Decides each frame whether to jump, judging only by where things on the road stand now and stood
 * at the last look. The positions saved by one look give the next its speed, so wantsToTap should
 * run once a frame.
 */
#include "tests/children/car_child.h"

#include <algorithm>

#include "Classes/games/car/GameCar.h"
#include "engine/scene/sprite.h"

namespace children {

using stage::Node;
using stage::Vec2;

CarChild::CarChild(GameCar* game) : game_(game), road_(game->obstacleLayer), car_(game->car) {}

float CarChild::play(stage::TestDriver& driver) {
    if (game_->isPlaying() && wantsToTap()) {
        driver.tap(kTapPoint);
        return kFrameSeconds;
    }
    return wait(driver, 1);
}

bool CarChild::wantsToTap() {
    // Must come before previous_ is overwritten below.
    float speed = estimateSpeed();
    bool tap = false;
    std::map<const Node*, float> seen;
    for (Node* thing : road_->getChildren()) {
        if (thing->getOpacity() == 0) continue;
        const std::string& kind = thing->getName();
        Vec2 at = thing->getPosition();
        seen[thing] = at.x;
        bool high = at.y >= 300;
        bool needsJump = kind == "skid" || kind == "block" || ((kind == "letter" || kind == "star") && high);
        if (!needsJump || speed <= 0 || tapped_.count(thing)) continue;
        // Meet it at the top of the arc: its middle over the car's 0.35 s after the tap.
        float secondsAway = (at.x + 50 - car_->getPositionX()) / speed;
        // At speed 500 with the car at x 300, a thing at x 425 is (425 + 50 - 300) / 500 = 0.35 s
        // away. The window allows for frames that miss the exact moment, and tapped_ stops a
        // second tap for the same thing.
        if (secondsAway > 0.28f && secondsAway < 0.42f) {
            tap = true;
            tapped_.insert(thing);
        }
    }
    // Sprites are reused further up the road; forget them once they are laid out again.
    for (auto it = tapped_.begin(); it != tapped_.end();) {
        auto now = seen.find(*it);
        it = (now == seen.end() || now->second > 900) ? tapped_.erase(it) : std::next(it);
    }
    previous_ = std::move(seen);
    return tap;
}

float CarChild::estimateSpeed() {
    float best = -1;
    for (Node* thing : road_->getChildren()) {
        auto before = previous_.find(thing);
        if (before == previous_.end() || thing->getOpacity() != 255) continue;
        // A negative or very large move means the sprite was laid out anew, not that the road
        // moved. Without a usable sample the last speed stands.
        float moved = before->second - thing->getPositionX();
        if (moved >= 0 && moved < 100) best = std::max(best, moved / kFrameSeconds);
    }
    if (best >= 0) speed_ = best;
    return speed_;
}

}  // namespace children
