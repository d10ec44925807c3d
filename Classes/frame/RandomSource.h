// Where the games' rules draw their random numbers from. A rules class is given its source when it
// is made: a game hands in the engine's seeded source (`engineRandom`), so that a seed repeats a
// run; a test hands in draws of its own. A source draws as the C library's rand() does (ints from
// 0 up); `shuffleWith` is the one shuffle every game uses.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>

using RandomSource = std::function<int()>;

// The engine's seeded source (the one --seed sets).
RandomSource engineRandom();

// Shuffles `count` values of `values` from `first` in place, every order equally likely: from the
// last place down to the second, each swaps with a place drawn from those up to it (count - 1
// draws). All of them when `count` is left out.
template <class Container>
void shuffleWith(const RandomSource& random, Container& values, std::size_t first = 0,
                 std::size_t count = std::size_t(-1)) {
    if (count == std::size_t(-1)) count = std::size(values) - first;
    for (std::size_t i = count; i-- > 1;) {
        std::swap(values[first + i], values[first + std::size_t(random()) % (i + 1)]);
    }
}
