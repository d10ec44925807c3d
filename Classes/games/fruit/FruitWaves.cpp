/*
 * Keeps the books of a fruit run: which kind a wave throws, how many targets and decoys it holds,
 * and when the run ends. The caller begins with startRun, reports a wanted catch to catchFruit at
 * once and each finished fruit to countFruit, whose answer at a wave's end says whether to throw
 * again.
 */
#include "Classes/games/fruit/FruitWaves.h"

namespace {
// Counts of the first ten waves: each kind of the run is thrown once, in order.
constexpr int kOrderedCounts = FruitWaves::kPlaceCount * FruitWaves::kKindsPerRun;
}  // namespace

void FruitWaves::startRun(const std::array<int, kDeckSize>& deck) {
    for (int i = 0; i < kKindsPerRun; ++i) runKinds[i] = deck[i];
    caught.fill(0);
    fruitCounter = 0;
    currentKind = 0;
    targetsPerWave = nextTargets = 3;
    decoysPerWave = nextDecoys = 1;
    difficulty = 0;
    isGameOver = false;
}

FruitWaves::FruitEnd FruitWaves::countFruit() {
    if (isGameOver) return FruitEnd::RunOver;
    ++fruitCounter;
    int inWave = fruitCounter % kPlaceCount;
    // With 3 targets and 1 decoy the fourth fruit moves the count from 4 to 9; a full wave of nine
    // adds nothing.
    if (inWave == 0 || inWave == fruitsPerWave()) {
        fruitCounter += kPlaceCount - fruitsPerWave();
        targetsPerWave = nextTargets;
        decoysPerWave = nextDecoys;
    }
    if (fruitCounter % kPlaceCount != 0) return FruitEnd::WaveGoesOn;
    // nextKind looks for zeros, so a partly caught kind has to be cleared here or it would not
    // come back.
    if (caught[currentKind] < kComplete) caught[currentKind] = 0;
    currentKind = nextKind();
    if (currentKind < 0) {
        isGameOver = true;
        return FruitEnd::RunOver;
    }
    return FruitEnd::NextWave;
}

int FruitWaves::nextKind() const {
    if (fruitCounter < kOrderedCounts) return fruitCounter / kPlaceCount;
    for (int k = currentKind + 1; k < kKindsPerRun; ++k)
        if (caught[k] == 0) return k;
    for (int k = 0; k <= currentKind; ++k)
        if (caught[k] == 0) return k;
    return -1;
}

FruitWaves::Catch FruitWaves::catchFruit() {
    if (currentKind < 0 || caught[currentKind] >= kComplete) return Catch::Counted;
    if (++caught[currentKind] < targetsPerWave) return Catch::Counted;
    caught[currentKind] = kComplete;
    difficulty += 2;
    nextTargets = difficulty / 5 + 3;
    // At difficulty 18 this gives 6 targets and 3 decoys, which exactly fill the nine places.
    nextDecoys = int(float(nextTargets) / 1.9f);
    return Catch::KindComplete;
}

int FruitWaves::completedKinds() const {
    int done = 0;
    for (int c : caught) done += c == kComplete;
    return done;
}
