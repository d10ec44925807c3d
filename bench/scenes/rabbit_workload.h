// The rabbit game kept at its busiest for timing: all nine rabbits coming out of their holes and
// springing up, a tap every few frames on one of them (the hit, its flash and the star burst, the
// hammer's swing), card popups turning their lights, the card slots filling. The waves never end.
#pragma once

class GameRabbit;

namespace bench {

class RabbitWorkload {
public:
    explicit RabbitWorkload(GameRabbit* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    void bringEveryRabbitOut();

    GameRabbit* game_;
};

}  // namespace bench
