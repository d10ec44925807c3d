// How a rules class asks for a uniform in-place shuffle of `count` ints: its game hands in one that
// draws from the engine's random source, a test one of its own.
#pragma once

#include <functional>

using ShuffleFunction = std::function<void(int* values, int count)>;
