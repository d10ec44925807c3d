// The seedable random source (splitmix64 for seeding, xorshift64* for the sequence).
#include "engine/base/random.h"

namespace stage {
namespace {

// Produces a repeatable pseudo-random sequence from a 64-bit seed. Seeding scrambles the seed into
// the state, next() advances that state, and the other draws are cut from its result. The free
// functions share one process-wide source, so a draw through one shifts what the others return
// next.
uint64_t splitmix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

void RandomSource::setSeed(uint64_t seed) {
    state_ = splitmix64(seed);
    if (state_ == 0) state_ = 0x2545f4914f6cdd1dull;  // xorshift must not start at zero
}

uint64_t RandomSource::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
}

int RandomSource::nextInt() { return int(next() >> 33); }  // 31 bits: 0..kRandomMax

// 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never rounds up to
// 1.
float RandomSource::nextFloat01() { return float(next() >> 40) / float(1ull << 24); }

int RandomSource::nextInRange(int low, int high) {
    if (high <= low) return low;
    // Widened first because the full int range holds 2^32 values, too many for an int. For 1 to 6
    // the span is 6, and a remainder of 5 gives 6.
    uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
    return int(int64_t(low) + int64_t(next() % span));
}

RandomSource& random() {
    static RandomSource source;
    return source;
}

int randomInt() { return random().nextInt(); }
void randomSeed(uint64_t seed) { random().setSeed(seed); }
float randomFloat01() { return random().nextFloat01(); }
float randomMinus1To1() { return random().nextFloat01() * 2.0f - 1.0f; }
int randomRange(int low, int high) { return random().nextInRange(low, high); }

}  // namespace stage
