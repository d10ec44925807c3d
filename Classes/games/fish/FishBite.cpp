/*
 * Runs one cast at a time through waiting, struggling and decided. startRun or startCast sets the
 * wait; update then counts down to the bite and drains the power, while tap refills it. Whichever
 * empties or fills the bar sets isOver, and both then do nothing until the next start.
 */
#include "Classes/games/fish/FishBite.h"

#include <algorithm>

void FishBite::startRun(const std::array<int, kFishKinds>& kinds, int draw) {
    for (int i = 0; i < kCatchesPerRun; ++i) currentFish[i] = kinds[i];
    caught = 0;
    isBiting = isOver = false;
    power = 0;
    biteTimer = firstBiteDelay(draw);
}

void FishBite::startCast(int draw) {
    isBiting = isOver = false;
    power = 0;
    biteTimer = nextBiteDelay(draw);
}

FishBite::Tick FishBite::update(float dt) {
    if (isOver || isRunWon()) return Tick::Nothing;
    if (!isBiting) {
        biteTimer -= dt;
        if (biteTimer > 0) return Tick::Nothing;
        isBiting = true;
        power = kBitePower;
        splashTimer = kSplashSeconds;
        return Tick::BiteStarted;
    }
    Tick tick = Tick::Nothing;
    splashTimer -= dt;
    if (splashTimer <= 0) {
        splashTimer = kSplashSeconds;
        tick = Tick::Splash;
    }
    power -= kDrainPerSecond * dt;
    if (power <= 0) {
        power = 0;
        isBiting = false;
        isOver = true;
        return Tick::Escaped;
    }
    return tick;
}

FishBite::Pull FishBite::tap() {
    if (isOver || isRunWon()) return Pull::Ignored;
    if (!isBiting) return Pull::Missed;
    // After 0.1 s of drain the bar is at 5.79, so taps bring 7.79, 9.79 and the capped 10: three
    // land the fish.
    power = std::min(power + kPullPower, kFullPower);
    if (power < kFullPower) return Pull::Pulled;
    isBiting = false;
    isOver = true;
    ++caught;
    return Pull::Caught;
}

FishBite::Dart FishBite::dartFrom(float x, float y, int drawX, int drawY) {
    Dart dart;
    dart.dy = y > 60 ? -2.f : (y < 20 ? 2.f : float(drawY % 5 - 2));
    // Away from the edges, dx runs from -150 to 150 in steps of 15.
    dart.dx = x > 974 ? -200.f : (x < 50 ? 200.f : float(drawX % 21 * 15 - 150));
    return dart;
}
