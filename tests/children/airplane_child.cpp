/*
 * Steers the plane one frame at a time through a single held finger. Each play call takes hold if
 * it can, lets steer choose a height from the nearest number and storm cloud, then lets one frame
 * pass. The finger's position and whether it is down are kept between calls, and end lifts it.
 */
#include "tests/children/airplane_child.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "Classes/games/airplane/GameAirplane.h"
#include "engine/scene/sprite.h"

namespace children {

using stage::Node;
using stage::TestDriver;
using stage::Vec2;

bool shows(const Node* node, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (TestDriver::isShowing(node, name)) return true;
    }
    return false;
}

// Tries the frames "01.png" to "10.png"; the longest name and its terminator take 7 of the 8
// bytes.
bool showsNumber(const Node* node) {
    for (int n = 1; n <= 10; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d.png", n);
        if (shows(node, {name})) return true;
    }
    return false;
}

bool showsStorm(const Node* node) { return shows(node, {"cloud1.png", "cloud2.png"}); }

void AirplaneChild::holdOn(TestDriver& driver) {
    driver.press(kFingerDown);
    // steer moves the finger relative to this, so it must match where the press was made.
    finger_ = kFingerDown;
    holding_ = true;
}

void AirplaneChild::end(TestDriver& driver) {
    // The check makes end harmless before any hold and when called twice.
    if (holding_) driver.release(finger_);
    holding_ = false;
}

float AirplaneChild::play(TestDriver& driver) {
    // The plane flies in by itself; the finger goes down once it flies level and a finger can hold it.
    if (!holding_ && game_->isPlaying() && game_->isStarted() && game_->flight.canTakeHold()) holdOn(driver);
    if (holding_ && game_->isPlaying()) steer(driver);
    return wait(driver, 1);
}

void AirplaneChild::steer(TestDriver& driver) {
    Vec2 at = TestDriver::worldCentre(game_->planeBox);
    float wantY = 300;
    const Node* number = nearestAhead(at.x, showsNumber);
    const Node* storm = nearestAhead(at.x, showsStorm);
    if (number) {
        Vec2 n = TestDriver::worldCentre(number);
        // A storm counts as in the way when it is nearer than the number and within 50 units of
        // its height. With the plane at x 300 and a number at (500, 420), the plane heads for 420,
        // but a cloud at (400, 400) keeps it at 300.
        bool stormFirst = storm && TestDriver::worldCentre(storm).x < n.x && std::abs(TestDriver::worldCentre(storm).y - n.y) < 50;
        if (n.x - at.x < 260 && !stormFirst) wantY = n.y;
    }
    Vec2 want{300, wantY};
    Vec2 move = want - at;
    float most = 900 * kFrameSeconds;
    if (move.length() > most) move = move * (most / move.length());
    if (move.length() < 0.5f) return;
    // The finger moves by the distance the plane still lacks, not to the target itself, which
    // keeps the offset between finger and plane.
    finger_ = finger_ + move;
    driver.move(finger_);
}

template <class Test>
const Node* AirplaneChild::nearestAhead(float planeX, Test test) const {
    const Node* best = nullptr;
    float bestX = 1e9f;
    for (Node* item : game_->itemLayer->getChildren()) {
        Vec2 c = TestDriver::worldCentre(item);
        // Things up to 40 units behind the plane still count, so it doesn't leave a number's lane
        // while passing it.
        if (c.y < 0 || c.x < planeX - 40 || c.x > 1100 || !test(item)) continue;
        if (c.x < bestX) {
            bestX = c.x;
            best = item;
        }
    }
    return best;
}

}  // namespace children
