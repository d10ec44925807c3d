// The airplane game kept at its busiest for timing: twenty items across the sky (numbers and
// boosters bobbing, storm clouds flashing), the background clouds, the exhaust, a boost with its
// flame now and then, card popups turning their lights, star bursts, the card slots filling. The
// plane stays in the middle of the sky, where nothing touches it, so the run never ends.
#pragma once

class GameAirplane;

namespace bench {

class AirplaneWorkload {
public:
    explicit AirplaneWorkload(GameAirplane* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    void fillSky();
    void startBoost();

    GameAirplane* game_;
};

}  // namespace bench
