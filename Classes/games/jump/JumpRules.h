// The jump game's rules without a scene: the zig-zag staircase of platform clouds with the letters
// and stars put on them, the bounce that carries the character from landing to landing, and the
// rocket's climb. The scene moves sprites to what these say; the letters' five-in-a-row counting is
// the car game's (CarLetters). Random numbers come from the source it is given.
#pragma once

#include <array>
#include <vector>

#include "Classes/frame/RandomSource.h"
#include "Classes/games/car/CarLetters.h"

class JumpRules {
public:
    // Item tags: 1..11 a letter of slot tag - 1, the star, 0 used up.
    static constexpr int kStarTag = 13;
    static constexpr int kRowsPerCall = 50;
    static constexpr float kGroundY = 50;
    // Height a bounce rises above its landing (units) and the clock's ticks per second.
    static constexpr float kBounceHeight = 144;
    static constexpr float kTicksPerSecond = 24;

    struct PlannedCloud {
        int row = 0;  // 0..49 within its call
        float x = 0, y = 0;
        int itemTag = 0;  // 0: no item
    };

    explicit JumpRules(RandomSource random) : random_(std::move(random)) {}

    // ---- a run
    // Starts a run: the first cloud row at 200, the letters of `letterOrder` (a permutation of 0..25).
    void startRun(const std::array<int, CarLetters::kAlphabetSize>& letterOrder);
    // Platform clouds for rows `first` to 49, bottom up, each with its item (draws random numbers).
    std::vector<PlannedCloud> makeClouds(int first);

    // ---- the bounce (world y, design units)
    // Height on the current jump at clock `jumpTime`.
    float bounceY() const { return baseY + kBounceHeight - (jumpTime - 12) * (jumpTime - 12); }
    // Past the top of the jump, coming down.
    bool isFalling() const { return jumpTime > 12; }
    // The coming landing: a cloud the feet met while falling, at world y `y`.
    void aimLanding(int y) { landingY = y; }

    struct BounceStep {
        bool reachedFloor = false;  // fell to the floor without meeting a cloud
        bool landed = false;        // touched down (on a cloud or the floor): a new bounce starts
        float y = 0;                // where the character stands now
    };
    // One frame of bouncing. `floorY` is where a fall that meets no cloud stops: the ground, or the
    // lowest cloud left when the clouds below it are gone.
    BounceStep stepBounce(float dt, float floorY);

    // ---- the rocket (4 s)
    // Starts the rocket from a star at world y `starY`.
    void startFever(float starY);
    // One frame of the rocket's climb; `viewY` gets the play field's y when the view follows it
    // (false while it lifts off). Returns where the character is.
    float stepFever(float dt, float& viewY, bool& viewMoves);
    // Back to bouncing, 95 units above the rocket's height and still rising.
    void endFever() { jumpTime = 5; }

    // After the first fifty letters the eleventh comes out next, then the others not won in turn.
    CarLetters letters{CarLetters::AfterTheFirstFifty::SlotAfterTheFiftieth};
    float jumpTime = 0;    // ticks of 1/24 s; negative: resting after a landing
    float baseY = kGroundY;  // the last landing height (world y)
    int landingY = 0;      // where the coming landing stops the fall; 0 = none yet
    float feverTime = 0;   // seconds since the rocket started
    int nextCloudY = 200;
    int starCountdown = 0;  // letters still to come before the next star

private:
    int nextItemTag();

    RandomSource random_;
};
