// The airplane game's rules without a scene: the route of items ahead of the plane (numbers, storm
// clouds, boosters), collecting five of one number in a row, and the plane's states (entry flight,
// stunned, boosted, shielded) with what a storm cloud or a booster does in each. Positions are
// world x (the distance flown plus the screen x) and screen y, in design units.
#pragma once

#include <array>

#include "Classes/frame/FiveInARow.h"
#include "Classes/frame/RandomSource.h"
#include "engine/base/geometry.h"

class AirplaneFlight {
public:
    static constexpr int kSlotCount = 10;
    // World speed in design units per second, and while boosted.
    static constexpr float kSpeed = 250;
    static constexpr float kFeverSpeed = 680;
    // World x of the first item of a run.
    static constexpr float kFirstItemX = 2000;
    // Distance at which the rainbow first moves, and how often after that.
    static constexpr float kFirstRainbowAt = 1024;
    static constexpr float kRainbowPeriod = 2048;
    // Items put out at the start of a run and whenever the route runs out.
    static constexpr int kFirstItems = 40;
    static constexpr int kRefillItems = 20;
    // Heights an item can fly at.
    static constexpr float kHighY = 400;
    static constexpr float kLowY = 200;
    // The margins the plane is steered within.
    static constexpr stage::Rect kSteerArea{50, 50, 924, 514};

    enum class ItemKind { Number, StormCloud, Booster };
    struct RouteItem {
        ItemKind kind = ItemKind::Number;
        // The number slot (numbers only; its number is numberOf(slot)).
        int slot = 0;
        stage::Vec2 at;
    };

    enum class StormEffect {
        // Shielded: the cloud is not touched at all.
        None,
        // Boosted or already stunned: the cloud is zapped, with a sound.
        Zapped,
        // The plane is stunned.
        Stunned,
    };

    // Where the two halves of the sky picture stand: they leapfrog every 2046 units, one unit of overlap.
    struct SkyHalves {
        float left = 0, right = 0;
    };


    // The game passes the engine's seeded source (engineRandom), a test draws of its own.
    explicit AirplaneFlight(RandomSource random);

    // ---- the run
    // Starts a run with `numbers`, the numbers 1..10 in the order the slots show them.
    void startRun(const std::array<int, kSlotCount>& numbers);
    // Flies `dt` seconds on; true when the rainbow is due to move (it then waits a period more).
    bool advance(float dt);
    // The next item on the route, ahead of the last one.
    RouteItem nextItem();
    // Picking up a number of `slot`; the tenth card also ends the run.
    FiveInARow::Pickup collect(int slot);

    // ---- the plane's states
    // The entry flight is over: steering opens.
    void endIntro() { isIntro = false; }
    StormEffect meetStormCloud();
    // True when the booster takes effect (not while already boosted).
    bool takeBooster();
    // A stun or a boost is over: the shield follows until endReady.
    void endStuck();
    void endFever();
    void endReady() { isShielded = false; }

    // ---- questions
    float speed() const { return isFever ? kFeverSpeed : kSpeed; }
    // A finger may take hold of the plane.
    bool canTakeHold() const { return !isIntro && !isStuck && !isGameOver; }
    int numberOf(int slot) const { return itemOrder[size_t(clampSlot(slot))]; }
    int cardsWon() const { return numbers.cardsWon(); }
    SkyHalves skyHalves() const;

    // Where a drag that began with the plane at `origin` and the finger at `touchStart` puts the
    // plane with the finger now at `touchNow`: it follows the finger's movement within the margins.
    static stage::Vec2 steer(stage::Vec2 origin, stage::Vec2 touchStart, stage::Vec2 touchNow);
    // What of the plane's bounding box can touch items: 100 off each side, 50 off top and bottom.
    static stage::Rect hitBox(const stage::Rect& planeBounds);

    // ---- state (names as the rules speak of them)
    std::array<int, kSlotCount> itemOrder{};
    FiveInARow numbers{kSlotCount};
    float distance = 0;
    float nextRainbowAt = kFirstRainbowAt;
    float nextItemX = kFirstItemX;
    bool isIntro = false;
    bool isStuck = false;
    bool isFever = false;
    bool isShielded = false;
    bool isGameOver = false;

private:
    static int clampSlot(int slot) { return slot < 0 ? 0 : (slot >= kSlotCount ? kSlotCount - 1 : slot); }
    // 0..n-1 from the random source.
    int draw(int n) { return random_() % n; }

    RandomSource random_;
};
