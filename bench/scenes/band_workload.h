// The band game kept at its busiest for timing: six members animating, one of them soloing (pulsing,
// its solo loop playing, the child's corner bouncing), a won solo now and then (the jump, the closing
// phrase, the card popup turning its light), star bursts, the card slots filling. The count of solos
// won is set back, so the run never ends.
#pragma once

class GameBand;

namespace bench {

class BandWorkload {
public:
    explicit BandWorkload(GameBand* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    GameBand* game_;
};

}  // namespace bench
