// The band game's child: waits for a member to play a solo (the one showing its solo pictures),
// listens half a second and taps it.
#pragma once

#include "tests/children/scripted_child.h"

class GameBand;

namespace children {

// The member a child sees soloing: the one showing a solo picture; -1 for none.
int soloistOnScreen(const stage::TestDriver& driver, const GameBand* game);

class BandChild : public ScriptedChild {
public:
    explicit BandChild(GameBand* game) : game_(game) {}

    // Up to a second of waiting for a solo; when one plays, half a second, a tap on the soloist
    // and twenty frames after it.
    float play(stage::TestDriver& driver) override;

    // Soloists tapped so far, and taps that found the soloist off screen.
    int solosTapped() const { return tapped_; }
    int tapsMissed() const { return missed_; }

private:
    GameBand* game_;
    int tapped_ = 0, missed_ = 0;
};

}  // namespace children
