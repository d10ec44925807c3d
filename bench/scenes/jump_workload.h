// The jump game kept at its busiest for timing: the character a rocket most of the time (shaking,
// its frames turning, the view following), a dozen letters around it being pulled in and collected,
// the staircase of bobbing clouds and the decorative clouds being made and removed as it climbs,
// card popups turning their lights, star bursts, the card slots filling. The count of letters is
// set back now and then, so the run never ends.
#pragma once

class GameJump;

namespace bench {

class JumpWorkload {
public:
    explicit JumpWorkload(GameJump* game) : game_(game) {}

    // Brings the scene back to its busiest before frame number `frame` is stepped.
    void prepareFrame(int frame);

private:
    void scatterLetters();
    void startRocket();

    GameJump* game_;
};

}  // namespace bench
