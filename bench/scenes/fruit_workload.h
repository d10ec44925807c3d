// The fruit game kept at its busiest for timing: the biggest wave (six fruits and three decoys)
// always in the air, caught fruits spinning to the basket, decoys shaking the picture with their
// crosses, card popups turning their lights and star bursts. The run never ends.
#pragma once

class GameFruit;

namespace bench {

class FruitWaveWorkload {
public:
    explicit FruitWaveWorkload(GameFruit* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    GameFruit* game_;
};

}  // namespace bench
