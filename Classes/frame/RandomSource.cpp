/*
 * Supplies the engine's random integers as a source that rules classes can call.
 */
#include "Classes/frame/RandomSource.h"

#include "engine/base/random.h"

RandomSource engineRandom() { return [] { return stage::randomInt(); }; }
