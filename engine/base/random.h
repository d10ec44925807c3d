// The engine's random source: a small seedable generator, so a run with a fixed seed repeats.
// `randomInt` / `randomSeed` stand in for the C library's rand / srand throughout the app.
#pragma once

#include <cstdint>

namespace stage {

// A seedable generator (xorshift-style; not for secrets).
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    // Next raw 64-bit value.
    uint64_t next();
    // Uniform integer in 0..kRandomMax.
    int nextInt();
    // Uniform float in [0, 1).
    float nextFloat01();
    // Uniform integer in [low, high] (inclusive; low when high < low).
    int nextInRange(int low, int high);

private:
    uint64_t state_ = 0;
};

// Largest value randomInt returns (as the C library's RAND_MAX on Linux).
constexpr int kRandomMax = 0x7fffffff;

// The process-wide source.
RandomSource& random();
// rand(): uniform in 0..kRandomMax.
int randomInt();
// srand(n): restarts the sequence from `seed`.
void randomSeed(uint64_t seed);
// Uniform float in [0, 1).
float randomFloat01();
// Uniform float in [-1, 1) (particle variances).
float randomMinus1To1();
// Uniform integer in [low, high].
int randomRange(int low, int high);

}  // namespace stage
