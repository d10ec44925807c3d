// The cooking game kept at its busiest for timing: batches of six cookies flying onto the turning
// pan one after another, baking and pulsing, burning with smoke, a tap every few frames serving a
// golden one to an eater who eats it, card popups turning their lights, the card slots filling.
// The game never reaches its tenth card.
#pragma once

class GameCooking;

namespace bench {

class CookingWorkload {
public:
    explicit CookingWorkload(GameCooking* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    void launchBigBatch();
    void tapAGoldenCookie();

    GameCooking* game_;
};

}  // namespace bench
