// Hands-free play of a story page: the page's auto-play file read when the page starts, its taps
// and drags run through the same picking and releasing as a finger's, and the turn to the next page.
// Every event is an action on the page, so leaving the page cancels what has not run yet. On the
// page that shows the one-time tutorial every delay is 5 s longer.
#pragma once

#include "engine/base/geometry.h"

class StoryScene;

namespace StoryAutoPlay {

// Seconds between the moves of an automatic drag.
constexpr float kMoveSeconds = 0.016f;
constexpr float kTutorialDelay = 5;

// Reads the page's auto-play file and schedules its events on the page.
void schedule(StoryScene& page);
// One move of an automatic drag at `p`; `steps` moves remain, then the release.
void moveStep(StoryScene& page, stage::Vec2 p, stage::Vec2 step, int steps);

}  // namespace StoryAutoPlay
