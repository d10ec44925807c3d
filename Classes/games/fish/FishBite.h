// The fishing rules of the fish game, without a scene: the wait for a bite, the pull of the power bar
// while a fish struggles (each tap adds 2, the bar drains 2.1 a second, full lands the fish, empty
// lets it go), the bite sound's repeat, the darting of the fish and the ten catches of a run. Random
// numbers come in from the caller (the game's random source), so every rule can be tried by hand.
#pragma once

#include <array>

class FishBite {
public:
    static constexpr int kFishKinds = 14;
    static constexpr int kCatchesPerRun = 10;
    static constexpr float kFullPower = 10;
    static constexpr float kBitePower = 6;
    static constexpr float kPullPower = 2;
    // Power lost per second while a fish struggles.
    static constexpr float kDrainPerSecond = 2.1f;
    // Seconds between bite sounds while a fish struggles.
    static constexpr float kSplashSeconds = 2.2f;
    // The float's water line and the span of casts along it (design units).
    static constexpr float kFloatY = 35;
    static constexpr int kCastLeft = 150;
    static constexpr int kCastSpan = 725;

    // What a frame of waiting or struggling brought.
    enum class Tick {
        Nothing,
        BiteStarted,
        // The bite sound is due again.
        Splash,
        Escaped,
    };
    // What a tap on the float or the fish did.
    enum class Pull {
        // Nothing bites: a miss.
        Missed,
        Pulled,
        Caught,
        // The cast is decided already: the tap is not taken.
        Ignored,
    };

    // ---- a run
    // Starts a run with `kinds`, the fourteen fish kinds in the scene's shuffled order; the run's ten
    // catches are its first ten. `draw` is a random number for the first wait.
    void startRun(const std::array<int, kFishKinds>& kinds, int draw);
    // The next cast after a catch or an escape; `draw` as above.
    void startCast(int draw);
    // A frame of `dt` seconds.
    Tick update(float dt);
    // A tap on the fish (or the float).
    Pull tap();

    // ---- figures
    // Seconds until the first bite of a run (5.0 to 5.9) and of a later cast (3.0 to 4.0).
    static float firstBiteDelay(int draw) { return float(draw % 10) * 0.1f + 5.0f; }
    static float nextBiteDelay(int draw) { return float(draw % 11) * 0.1f + 3.0f; }
    // Where a cast lands along the water line.
    static float castX(int draw) { return float(draw % kCastSpan + kCastLeft); }
    // One dart of the struggling fish from (x, y): 0.2 s of motion, kept on the screen and in the water.
    struct Dart {
        float dx = 0, dy = 0;
    };
    static Dart dartFrom(float x, float y, int drawX, int drawY);
    // The bar's fill in percent.
    float barPercent() const { return power * 10; }
    // The fish kind of the last catch (the first of the run before any).
    int lastCaughtKind() const { return currentFish[caught > 0 ? caught - 1 : 0]; }
    bool isRunWon() const { return caught >= kCatchesPerRun; }

    // ---- state, named as the rules speak of it
    float power = 0;
    bool isBiting = false;
    // The cast is decided (caught or escaped) until the next cast starts.
    bool isOver = false;
    float biteTimer = 0;
    float splashTimer = 0;
    std::array<int, kCatchesPerRun> currentFish{};
    int caught = 0;
};
