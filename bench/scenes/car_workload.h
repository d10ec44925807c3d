// The car game kept at its busiest for timing: every obstacle of the road on screen (letters and
// stars up high, hurdles with their shadows down low), card popups turning their lights, star
// bursts, fever particles, the card slots filling. The car stays on the ground so the run never ends.
#pragma once

class GameCar;

namespace bench {

class CarWorkload {
public:
    explicit CarWorkload(GameCar* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    void fillRoad();
    void startFever();

    GameCar* game_;
};

}  // namespace bench
