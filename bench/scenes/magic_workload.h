// The magic game kept at its busiest for timing: a sky full of bobbing drops with their wands, balls
// in flight every 0.3 s, drops growing fainter and bursting (wands flying up, flashes, Mizzo
// shaking), a found wand now and then (his change of look, the card popup turning its light), star
// bursts, the card slots filling. The count of found wands is set back, so the run never ends.
#pragma once

class GameMagic;

namespace bench {

class MagicWorkload {
public:
    explicit MagicWorkload(GameMagic* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    void fillSky();
    void throwAtADrop(int frame);

    GameMagic* game_;
};

}  // namespace bench
