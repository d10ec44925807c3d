// The sprite field of bench-draw drawn in one real window, by the engine and by a raw SDL2 loop
// (the same motion as plain arrays, one SDL_RenderGeometry call a frame) on the window's own
// renderer, in alternating batches of frames.
#pragma once

namespace bench {

struct RaceResult {
    // Medians over the batches, milliseconds a frame.
    double engineMs = 0, rawMs = 0;
    // The lowest and highest batch of each, to judge the noise.
    double engineLow = 0, engineHigh = 0, rawLow = 0, rawHigh = 0;
};

// Races `sprites` sprites for `rounds` engine and raw batches each; false when no window opens.
bool raceSprites(int sprites, int rounds, RaceResult& result);

}  // namespace bench
