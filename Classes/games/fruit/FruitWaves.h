// The wave rules of the fruit game, without a scene. A run throws ten kinds of fruit; each wave
// holds a few fruits of one kind and a few decoys over nine fruit places. Every fruit of the kind
// caught in one wave completes the kind (its card) and makes later waves bigger; a kind missed comes
// back after the first ten waves, searched forward from the kind just thrown. The run is over when
// every kind is complete. Counting follows the game's own bookkeeping: each wave uses a block of
// nine counts, so a finished fruit moves `fruitCounter` on and a wave's end jumps it to the next
// multiple of nine.
#pragma once

#include <array>

class FruitWaves {
public:
    static constexpr int kDeckSize = 14;
    static constexpr int kKindsPerRun = 10;
    static constexpr int kPlaceCount = 9;
    // `caught` of a completed kind.
    static constexpr int kComplete = 9;
    // Fruit picture numbers: kinds 1..14, decoys 15..17.
    static constexpr int kFirstDecoyPicture = 15;
    static constexpr int kDecoyPictures = 3;

    struct Place {
        float x, y;
    };
    // Where each of the nine fruits of a wave hovers (design units).
    static constexpr std::array<Place, kPlaceCount> kPlaces = {
        {{160, 250}, {270, 380}, {440, 440}, {450, 250}, {630, 160}, {700, 370}, {830, 190}, {350, 300}, {680, 350}}};

    // What a finished fruit meant for the run.
    enum class FruitEnd {
        // More fruits of this wave are still about.
        WaveGoesOn,
        // The wave is over; the next one throws `currentKind`.
        NextWave,
        // Every kind is complete.
        RunOver,
    };
    // What catching a fruit of the wanted kind did.
    enum class Catch {
        Counted,
        // The last one of the wave: the kind is complete and its card won.
        KindComplete,
    };

    // Starts a run with `deck`, the kinds 1..14 in the scene's shuffled order; its first ten are used.
    void startRun(const std::array<int, kDeckSize>& deck);
    // A fruit of the wave thrown now was finished (fell, was caught or was tapped as a decoy).
    FruitEnd countFruit();
    // A fruit of the wanted kind was caught.
    Catch catchFruit();

    // The kind (1..14) thrown now, or 0 when none is left.
    int currentKindNumber() const { return currentKind >= 0 ? runKinds[currentKind] : 0; }
    int fruitsPerWave() const { return targetsPerWave + decoysPerWave; }
    int completedKinds() const;

    // ---- state, named as the rules speak of it
    std::array<int, kKindsPerRun> runKinds{};
    std::array<int, kKindsPerRun> caught{};
    int fruitCounter = 0;
    int currentKind = 0;
    int targetsPerWave = 3, decoysPerWave = 1;
    int nextTargets = 3, nextDecoys = 1;
    int difficulty = 0;
    bool isGameOver = false;

private:
    // Index of the next kind to throw after a wave, or -1 when every kind is complete.
    int nextKind() const;
};
