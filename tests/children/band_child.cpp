/*
 * Finds the soloist by the picture on screen, then lets half a second pass before tapping, and
 * adds up the time all this took for the caller.
 */
#include "tests/children/band_child.h"

#include <cstdio>
#include <string>

#include "Classes/games/band/GameBand.h"
#include "engine/scene/sprite.h"

namespace children {

namespace {
// Members count from 0 but pictures from 1: member 0 with picture 4 gives "ch01-4.png".
std::string soloFrame(int member, int picture) {
    char name[24];
    std::snprintf(name, sizeof name, "ch%02d-%d.png", member + 1, picture);
    return name;
}
}  // namespace

int soloistOnScreen(const stage::TestDriver& driver, const GameBand* game) {
    for (int k = 0; k < GameBand::kMembers; ++k)
        for (int picture : {4, 5})
            for (stage::Node* n : driver.findAllShowing(soloFrame(k, picture)))
                if (n == game->members[size_t(k)]) return k;
    return -1;
}

float BandChild::play(stage::TestDriver& driver) {
    float seconds = 0;
    int k = soloistOnScreen(driver, game_);
    for (int frame = 0; k < 0 && frame < 60; ++frame) {
        seconds += wait(driver, 1);
        k = soloistOnScreen(driver, game_);
    }
    // At least one frame must pass even when nothing is tapped.
    if (k < 0 || !game_->isPlaying()) return seconds > 0 ? seconds : wait(driver, 1);
    driver.stepSeconds(0.5f);
    seconds += 0.5f;
    if (driver.tapNode(game_->members[size_t(k)])) ++tapped_;
    else ++missed_;
    // The tap itself counts as one frame.
    return seconds + kFrameSeconds + wait(driver, 20);
}

}  // namespace children
