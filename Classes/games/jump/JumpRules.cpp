/*
 * Works out the jump game's numbers frame by frame: planned clouds going up, then the character's
 * height from either the bounce or the rocket. startRun has to come first, because makeClouds
 * carries on from the nextCloudY and starCountdown it sets. Bounce and rocket share baseY, so the
 * bounce resumes from the height the rocket reached.
 */
#include "Classes/games/jump/JumpRules.h"



void JumpRules::startRun(const std::array<int, CarLetters::kAlphabetSize>& letterOrder) {
    letters.startRun(letterOrder);
    jumpTime = 0;
    baseY = kGroundY;
    landingY = 0;
    feverTime = 0;
    nextCloudY = 200;
    starCountdown = 8 + random_() % 5;
}

std::vector<JumpRules::PlannedCloud> JumpRules::makeClouds(int first) {
    std::vector<PlannedCloud> clouds;
    int gap = 1 + random_() % 3;
    for (int i = first; i < kRowsPerCall; ++i) {
        int group = i / 5, place = i % 5;
        // Every other group of five rows from row 10 on misses one row: a wider step sideways there.
        bool gapped = group >= 2 && group % 2 == 0;
        bool missing = gapped && place == gap;
        if (gapped && place == 4) gap = 1 + random_() % 3;
        // A skipped row leaves nextCloudY alone, so the step widens without getting higher: with
        // gap 2, row 11 stands near x 310 and row 13 near 710, still 70 up before the random
        // shift.
        if (missing) continue;
        int col = i % 10;
        int dx = 4 * (random_() % 11) - 20, dy = 4 * (random_() % 11) - 20;
        // Columns zig-zag 110, 310 ... 910, then back 920, 720 ... 120.
        PlannedCloud cloud;
        cloud.row = i;
        cloud.x = float((col <= 4 ? 110 + 200 * col : 1920 - 200 * col) + dx);
        cloud.y = float(nextCloudY + dy);
        nextCloudY += 70;
        // No items at the staircase's turns.
        if (random_() % 7 <= 2 && col != 4 && col != 9) cloud.itemTag = nextItemTag();
        clouds.push_back(cloud);
    }
    return clouds;
}

int JumpRules::nextItemTag() {
    if (starCountdown >= 1) {
        --starCountdown;
        return letters.getNextItem() + 1;
    }
    starCountdown = 10 + random_() % 8;
    return kStarTag;
}

JumpRules::BounceStep JumpRules::stepBounce(float dt, float floorY) {
    BounceStep step;
    float y = bounceY();
    if (isFalling() && y < floorY) {
        landingY = int(floorY);
        step.reachedFloor = true;
    }
    jumpTime += kTicksPerSecond * dt;
    if (landingY >= 1 && y <= float(landingY)) {
        // While negative, the clock gains 25 * dt a frame (24 above, 1 below), so the rest lasts
        // about 0.08 s.
        jumpTime = -2;
        baseY = float(landingY);
        y = float(landingY);
        landingY = 0;
        step.landed = true;
    }
    if (jumpTime < 0) {
        // A short rest on the landing before the next bounce.
        jumpTime += dt;
        step.y = baseY;
    } else {
        step.y = y;
    }
    return step;
}

void JumpRules::startFever(float starY) {
    feverTime = 0;
    jumpTime = 5;
    baseY = starY;
    // A landing aimed at before the star must not stop the fall after the rocket.
    landingY = 0;
}

float JumpRules::stepFever(float dt, float& viewY, bool& viewMoves) {
    float t = feverTime;
    viewMoves = t > 0.8f;
    if (t <= 0.8f) {
        baseY += 7 * t * dt;
    } else if (t <= 3) {
        baseY += 840 * dt;
        // viewY + baseY is the character's height on screen: about 124 after lift-off, 190 at 3 s.
        // During lift-off viewY is left unwritten.
        viewY = 100 + 30 * t - baseY;
    } else {
        baseY += 840 * dt - 2 * t;
        viewY = 220 - 120 * (t - 3) - baseY;
    }
    feverTime += dt;
    return baseY;
}
