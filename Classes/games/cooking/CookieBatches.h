// The cooking game's rules without a scene: batches of cookies of one kind on a pan of six slots,
// each cookie baking raw -> baking -> done -> burnt, serving done cookies to the two eaters in turn,
// and which kind comes next. Serving a whole batch before any cookie burns wins that kind's card;
// batches grow from three to six cookies as cards are won; ten cards end the game.
#pragma once

#include <array>

#include "Classes/frame/RandomSource.h"
#include "engine/base/geometry.h"

class CookieBatches {
public:
    static constexpr int kKindCount = 5;
    static constexpr int kEntryCount = 2 * kKindCount;
    static constexpr int kSlotCount = 6;
    static constexpr int kCardsPerGame = kEntryCount;
    static constexpr int kFirstBatchSize = 3;
    static constexpr int kEaterCount = 2;
    // A cookie's state is kept as its node tag: kind + 10 x stage; this once it is done with.
    static constexpr int kFinishedTag = -1;
    // A cookieList entry whose card is won.
    static constexpr int kWonEntry = -1;

    enum Stage { kRaw = 0, kBaking = 1, kDone = 2, kBurnt = 3 };
    // What a tap on a cookie with a given tag does.
    enum class Tap { Nothing, TooEarly, Serve, Burnt };

    // Where each slot is on the pan picture, and where each eater's mouth is, in their own pictures'
    // coordinates (slots) and scene coordinates (mouths).
    static constexpr std::array<stage::Vec2, kSlotCount> kSlotPoints{
        stage::Vec2{283, 431}, {283, 130}, {147, 187}, {147, 332}, {418, 197}, {418, 332}};
    static constexpr std::array<stage::Vec2, kEaterCount> kMouthPoints{stage::Vec2{110, 95}, {260, 95}};

    struct Serve {
        // Who eats it.
        int eater = 0;
        int kind = 0;
        bool batchWon = false;
        bool gameWon = false;
    };

    // Polar place of a pan slot seen from the pan's centre (design units, degrees).
    struct SlotPolar {
        float distance = 0, angle = 0;
    };


    // The game passes the engine's seeded source (engineRandom), a test draws of its own.
    explicit CookieBatches(RandomSource random);

    // ---- tags
    static int tagOf(int kind, int stage) { return kind + 10 * stage; }
    static int kindOf(int tag) { return tag % 10; }
    static int stageOf(int tag) { return tag / 10; }
    static Tap tapOn(int tag);

    // ---- the game
    // Starts a game: slots and kinds shuffled (each kind twice), batches of three.
    void startGame();
    // The kind the current batch bakes.
    int batchKind() const;
    // A cookie of the batch starts flying; returns its number n in the batch (its slot: slotOrder[n]).
    int launchCookie() { return cookiesLive++; }
    bool isLastOfBatch(int n) const { return n == batchSize - 1; }
    // A done cookie is served to the next eater.
    Serve serve();
    // A cookie burns on the pan; true when that ends the batch (the next one is then set up).
    bool burn();
    // After a serve or a tap on a burnt cookie: true when the batch is over and the next one is set up
    // (its eaters may speak again).
    bool startNextBatchIfDone();
    // The first time this batch that `eater` eats: true once, when its voice is due.
    bool claimVoice(int eater);
    // cookieIndex moves to the next entry whose card is not won.
    void getNextItem();

    // ---- the pan
    static SlotPolar slotPolar(stage::Size pan, int slot);
    // The rotation a flying cookie turns to: the pan's, plus three whole turns.
    static float turnFor(float panRotation);
    // Where slot `polar` of a pan centred at `pan` lies once the pan has turned by `turn` degrees.
    static stage::Vec2 landingPoint(stage::Vec2 pan, SlotPolar polar, float turn);

    // ---- state (names as the rules speak of them)
    std::array<int, kSlotCount> slotOrder{};
    std::array<int, kEntryCount> cookieList{};
    int cookieIndex = 0;
    int batchSize = kFirstBatchSize;
    int cookiesLive = 0;
    int cookiesServed = 0;
    int cardsWon = 0;
    int nextEater = 0;
    std::array<bool, kEaterCount> voiceDone{true, true};

private:
    void setUpNextBatch();

    RandomSource random_;
};
