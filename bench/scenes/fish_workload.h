// The fish game kept at its busiest for timing: a fish struggling on the line (darting, the line
// following it, the power bar draining), the friends and the face reacting, card popups turning
// their lights and star bursts. The bar is topped up so the fish neither escapes nor is landed.
#pragma once

class GameFish;

namespace bench {

class FishWorkload {
public:
    explicit FishWorkload(GameFish* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    GameFish* game_;
};

}  // namespace bench
